#!/usr/bin/env python3
"""Tests of make_guest_calls.py on small source trees of its own."""

import inspect
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import rules  # noqa: E402

SCRIPT = os.path.join(HERE, 'make_guest_calls.py')

MAIN_SECTION = 'namespace guest {\ninline constexpr SectionNumber kMainSection{0};\n}\n'
# The game's table as the generator reads it: the main section and a resident one with
# their images, two overlays at one address (one of unknown size), a row without an address.
SECTION_ROWS = '''// rows
SECTION_ROW(  0, kMain,     0x00001000, 0x00004000, 0x80001000, 0,        kNone, "")
SECTION_ROW(  1, kResident, 0x00005000, 0x00001000, 0x80100000, kNoIndex, kNone, "")
SECTION_ROW(  2, kRoom,     kUnknown,   kUnknown,   0x80240000, kNoIndex, kRooms, "")
SECTION_ROW(  3, kRoom,     0x00006000, 0x00000800, 0x80240000, kNoIndex, kNone, "")
SECTION_ROW(  4, kUnassigned, kUnknown, kUnknown,   kUnknown,   kNoIndex, kNone, "")
'''
ROOM_SECTIONS = 'namespace game {\nGUEST_SECTION(kRoomA, 2);\nGUEST_SECTION(kRoomB, 3);\n}\n'
DATA_HEADER = '''#pragma once
#include "data/alpha.h"
#include "guest/data.h"
namespace game {
GUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTable, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80200000, kAlphaHeap, guest::addr_t)
GUEST_DATA(kRoomA, 0x80240100, kRoomAScript, guest::addr_t)
GUEST_DATA(kRoomB, 0x80240100, kRoomBScript, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80002100, alpha_counts,
           guest::GlobalArray<uint16_t, 4>)
// GUEST_DATA(guest::kMainSection, 0x80002200, kCommentedOut, guest::addr_t)
}  // namespace game
'''
HEADER = '''#pragma once
#include "recomp/guest_function.h"
namespace game {
int32_t alpha_run(guest::Rdram rdram, float scale);
void alpha_later(guest::Rdram rdram, int32_t id);
GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)
}  // namespace game
'''
SOURCE = '''#include "alpha/alpha.h"
namespace game {
namespace {
int32_t helper(guest::Rdram, int32_t x) { return x; }
}  // namespace
int32_t alpha_run(guest::Rdram, float scale) { return static_cast<int32_t>(scale); }
GUEST_FUNCTION(guest::kMainSection, 0x80001000, alpha_run)
// GUEST_FUNCTION(guest::kMainSection, 0x80001000, commented_out)
int32_t AlphaNative(guest::Rdram, ScriptInstance, bool) { return 2; }
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80001200, AlphaNative)
}  // namespace game
'''


class Tree:
    def __init__(self, files):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        files = dict(files)
        files.setdefault('vivezuzor/core/include/recomp/main_section.h', MAIN_SECTION)
        files.setdefault('guest/common/data/code_sections.inc', SECTION_ROWS)
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)

    def run(self, owners='alpha'):
        out = os.path.join(self.root, 'out')
        result = subprocess.run([sys.executable, SCRIPT, '--root', self.root, '--out', out, '--owners', owners,
                                 '--scan', 'guest'], capture_output=True, text=True)
        return result, out

    def header(self, owner='alpha', kind='calls'):
        with open(os.path.join(self.root, 'out', kind, owner + '.h'), encoding='utf-8') as f:
            return f.read()

    def symbols(self):
        with open(os.path.join(self.root, 'out', 'guest_symbols.tsv'), encoding='utf-8') as f:
            return [line.split('\t') for line in f.read().splitlines()[1:]]


class TreeTest(unittest.TestCase):
    def alpha(self, header=HEADER, source=SOURCE, more=None):
        files = {'guest/alpha/include/alpha/alpha.h': header, 'guest/alpha/src/section_0/alpha.cpp': source}
        files.update(more or {})
        tree = Tree(files)
        self.addCleanup(tree.folder.cleanup)
        return tree


class Generation(TreeTest):
    def test_declared_pending_and_native_rows_become_typed_calls(self):
        tree = self.alpha()
        result, out = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        header = tree.header()
        self.assertIn('#include "alpha/alpha.h"', header)
        self.assertIn('#include "script_interpreter/native.h"', header)
        self.assertIn('::guest::Callee<decltype(&::game::alpha_run)> alpha_run{"alpha_run", 0, 0x80001000};', header)
        self.assertIn('::guest::Callee<decltype(&::game::alpha_later)> alpha_later{"alpha_later", 0, 0x80001100};',
                      header)
        self.assertIn('::guest::Callee<::game::ScriptNative> AlphaNative{"AlphaNative", 0, 0x80001200};', header)
        # The call objects name the host forms, which guest code sees deprecated.
        self.assertLess(header.index('#pragma GCC diagnostic ignored "-Wdeprecated-declarations"'),
                        header.index('::guest::Callee'))
        self.assertGreater(header.index('#pragma GCC diagnostic pop'), header.rindex('::guest::Callee'))
        self.assertNotIn('commented_out', header)
        self.assertNotIn('helper', header)
        rows = tree.symbols()
        self.assertEqual([(r[1], r[2], r[3]) for r in rows],
                         [('0x80001000', 'alpha_run', 'function'), ('0x80001100', 'alpha_later', 'pending'),
                          ('0x80001200', 'AlphaNative', 'script_native')])

    def test_an_unchanged_table_is_not_rewritten(self):
        tree = self.alpha()
        tree.run()
        path = os.path.join(tree.root, 'out', 'calls', 'alpha.h')
        os.utime(path, (1000, 1000))
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(os.stat(path).st_mtime, 1000)

    def test_a_test_may_name_a_pending_row(self):
        tree = self.alpha(more={'guest/alpha/tests/later_test.cpp':
                                'const uint32_t at = call::alpha_later.address;\n'})
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_one_body_at_several_addresses_is_called_by_each_name(self):
        source = SOURCE + ('void alpha_noop(guest::Rdram, guest::VarArgs) {}\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001300, alpha_noop, alpha_start)\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001304, alpha_noop, alpha_stop)\n')
        tree = self.alpha(HEADER + 'void alpha_noop(guest::Rdram rdram, guest::VarArgs arguments);\n', source)
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('Callee<decltype(&::alpha_noop)> alpha_start{"alpha_noop", 0, 0x80001300}', tree.header())
        self.assertIn('alpha_stop{"alpha_noop", 0, 0x80001304}', tree.header())

    def test_an_entry_of_its_own_is_a_function_row_without_a_typed_call(self):
        # Instances of one template body, each at its address, as the effect spawn entry
        # points and the effect library's stubs are registered; a prototype of the same
        # name in the owner's header gives the entry no call.
        source = SOURCE + ('template <uint32_t Address> void alpha_entry(uint8_t*, recomp_context*) {}\n'
                           'GUEST_ENTRY(guest::kMainSection, 0x80001400, "alpha_first", &alpha_entry<0x80001400>, 8)\n'
                           'GUEST_ENTRY(guest::kMainSection, 0x80001408, "alpha_second", &alpha_entry<0x80001408>, 8)\n')
        tree = self.alpha(HEADER + 'void alpha_first(guest::Rdram rdram);\n', source)
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = [(r[1], r[2], r[3], r[6]) for r in tree.symbols()]
        self.assertIn(('0x80001400', 'alpha_first', 'function', ''), rows)
        self.assertIn(('0x80001408', 'alpha_second', 'function', ''), rows)
        self.assertNotIn('alpha_first', tree.header())


class DataRows(TreeTest):
    def data(self, header=DATA_HEADER, more=None):
        files = {'guest/alpha/include/alpha/data.h': header, 'guest/alpha/include/alpha/rooms.h': ROOM_SECTIONS}
        files.update(more or {})
        return self.alpha(more=files)

    def test_data_rows_become_names_in_the_owners_data_header_and_rows_of_the_table(self):
        tree = self.data()
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        header = tree.header(kind='data')
        self.assertIn('namespace data {', header)
        self.assertNotIn('#include "alpha/', header, 'the generated header needs nothing of the owner')
        for line in ('inline constexpr guest::addr_t kAlphaHeap{0x80200000};  // kNoSection,',
                     'inline constexpr guest::addr_t kAlphaTable{0x80002000};  // section 0,',
                     'inline constexpr guest::GlobalArray<uint16_t, 4> alpha_counts{0x80002100};  // section 0,',
                     'inline constexpr guest::addr_t kRoomAScript{0x80240100};  // section 2,',
                     'inline constexpr guest::addr_t kRoomBScript{0x80240100};  // section 3,'):
            self.assertIn(line, header)
        self.assertNotIn('kCommentedOut', header)
        data = [(r[0], r[1], r[2], r[4], r[7]) for r in tree.symbols() if r[3] == 'data']
        self.assertEqual(data, [('0', '0x80002000', 'kAlphaTable', 'alpha', 'guest::addr_t'),
                                ('0', '0x80002100', 'alpha_counts', 'alpha', 'guest::GlobalArray<uint16_t, 4>'),
                                ('2', '0x80240100', 'kRoomAScript', 'alpha', 'guest::addr_t'),
                                ('3', '0x80240100', 'kRoomBScript', 'alpha', 'guest::addr_t'),
                                ('-', '0x80200000', 'kAlphaHeap', 'alpha', 'guest::addr_t')])

    def test_an_owner_without_data_rows_has_an_empty_data_header(self):
        tree = self.data()
        result, _ = tree.run('alpha,beta')
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn('inline constexpr', tree.header('beta', kind='data'))

    CASES = [
        ('two names for one address in one section',
         'GUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTableAgain, guest::addr_t)',
         'data.h:12: 0x80002000 in section 0 is named twice (kAlphaTable at guest/alpha/include/alpha/data.h:5, '
         'kAlphaTableAgain)'),
        ('two names for one address outside every section',
         'GUEST_DATA(guest::kNoSection, 0x80200000, kAlphaHeapAgain, guest::addr_t)',
         '0x80200000 in kNoSection is named twice'),
        ('one name for two rows',
         'GUEST_DATA(guest::kMainSection, 0x80002300, kAlphaTable, guest::addr_t)',
         'data.h:12: the data name kAlphaTable is already the data row at guest/alpha/include/alpha/data.h:5'),
        ('an address below its section',
         'GUEST_DATA(kRoomB, 0x8023FFFC, kBelow, guest::addr_t)',
         'the data row kBelow at 0x8023FFFC is outside section 3 (0x80240000 to 0x80240800)'),
        ('an address past its section\'s end',
         'GUEST_DATA(guest::kMainSection, 0x80005000, kPast, guest::addr_t)',
         'the data row kPast at 0x80005000 is outside section 0 (0x80001000 to 0x80005000)'),
        ('an address below a section of unknown size',
         'GUEST_DATA(kRoomA, 0x80200000, kBelowRoom, guest::addr_t)',
         'is outside section 2 (0x80240000 to its end)'),
        ('a row outside every section that lies in a resident image',
         'GUEST_DATA(guest::kNoSection, 0x80100010, kResidentData, guest::addr_t)',
         'the data row kResidentData at 0x80100010 lies in the image of section 1: declare it there'),
        ('a row outside guest memory',
         'GUEST_DATA(guest::kNoSection, 0x80800000, kBeyond, guest::addr_t)',
         'the data row kBeyond at 0x80800000 is outside guest memory'),
        ('a row at a function\'s address',
         'GUEST_DATA(guest::kMainSection, 0x80001000, kAlphaRunData, guest::addr_t)',
         'the data row kAlphaRunData is at the address of the function alpha_run'),
        ('a row at a pending function\'s address',
         'GUEST_DATA(guest::kMainSection, 0x80001100, kLaterData, guest::addr_t)',
         'the data row kLaterData is at the address of the function alpha_later'),
        ('a type that is not the toolkit\'s',
         'GUEST_DATA(guest::kMainSection, 0x80002400, kRecord, guest::GlobalRecord<PlayerRecord>)',
         'the data row kRecord has the type guest::GlobalRecord<PlayerRecord>'),
        ('an address that is not a literal',
         'GUEST_DATA(guest::kMainSection, kSomewhere, kNamed, guest::addr_t)',
         'cannot read the section or address of the data row kNamed'),
        ('a section it cannot read',
         'GUEST_DATA(kNowhere, 0x80002500, kLost, guest::addr_t)',
         'cannot read the section or address of the data row kLost: its section names no section known'),
        ('an address in parentheses',
         'GUEST_DATA(guest::kMainSection, (0x80002500), kWrapped, guest::addr_t)',
         'cannot read the section or address of the data row kWrapped: GUEST_DATA gives its section\'s name, its '
         'address as a literal, its name, its type, each written out as its own argument'),
    ]

    def test_a_second_constant_for_a_declared_data_address_is_refused(self):
        cases = [
            ('a constant in a source', 'guest/alpha/src/section_0/more.cpp',
             'namespace game {\nconstexpr guest::addr_t kAgain = 0x80002000;\n}\n',
             'more.cpp:2: the constant kAgain names the data address 0x80002000, which has its data row: use '
             'data::kAlphaTable (guest/alpha/include/alpha/data.h:5)'),
            ('a later declarator of a test\'s constant', 'guest/alpha/tests/more_test.cpp',
             'constexpr addr_t kOwn = 0x80300000,\n                 kTable = 0x80002000u;\n',
             'more_test.cpp:2: the constant kTable names the data address 0x80002000'),
            ('a buffer\'s address outside the tests', 'guest/alpha/src/section_0/more.cpp',
             'constexpr guest::addr_t kBuffer = 0x80200000;\n',
             'more.cpp:1: the constant kBuffer names the data address 0x80200000'),
            ('a braced constant', 'guest/beta/include/beta/beta.h',
             'namespace game {\ninline constexpr guest::addr_t kRoom{0x80240100};\n}\n',
             'use data::kRoomAScript (guest/alpha/include/alpha/data.h:7), data::kRoomBScript'),
        ]
        for title, path, text, message in cases:
            with self.subTest(title):
                tree = self.data(more={path: text})
                result, _ = tree.run('alpha,beta')
                self.assertEqual(result.returncode, 1, title)
                self.assertIn(message, result.stderr)

    def test_other_constants_pass(self):
        text = ('namespace game {\nconstexpr guest::addr_t kOther = 0x80002004, kFlag = 0x80000000;\n'
                'constexpr int32_t kCount = 3;\n// constexpr guest::addr_t kOld = 0x80002000;\n}\n')
        header = DATA_HEADER.replace('}  // namespace game',
                                     'GUEST_DATA(guest::kNoSection, 0x80240000, kOverRoomCode, guest::addr_t)\n}')
        source = SOURCE.replace('}  // namespace game', 'void room_a(guest::Rdram) {}\n'
                                'GUEST_FUNCTION(kRoomA, 0x80240000, room_a)\n}  // namespace game')
        tree = self.alpha(HEADER.replace('}  // namespace game', 'void room_a(guest::Rdram rdram);\n}  // namespace game'),
                          source=source, more={'guest/alpha/include/alpha/data.h': header,
                                               'guest/alpha/include/alpha/rooms.h': ROOM_SECTIONS,
                                               'guest/alpha/src/section_0/more.cpp': text,
                                               'guest/alpha/src/section_0/over.cpp':
                                               'constexpr guest::addr_t kRoomCode = 0x80240000;  // over room code\n',
                                               'guest/alpha/tests/own_test.cpp':  # a test's own data in a buffer
                                               'constexpr addr_t kWorld = 0x80200000;\n'})
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_fault_fails_with_its_location(self):
        for title, row, message in self.CASES:
            with self.subTest(title):
                header = DATA_HEADER.replace('}  // namespace game', row + '\n}  // namespace game')
                tree = self.data(header)
                result, out = tree.run()
                self.assertEqual(result.returncode, 1, title)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, 'data', 'alpha.h')), 'nothing is written')


class Faults(TreeTest):
    CASES = [
        ('two declarations of one address in one section',
         {'guest/alpha/src/section_0/more.cpp':
          'namespace game {\nvoid other(guest::Rdram) {}\nGUEST_FUNCTION(guest::kMainSection, 0x80001000, other)\n}\n'},
         'more.cpp:3: 0x80001000 in section 0 is declared twice'),
        ('a pending row for a declared function',
         {'guest/alpha/src/section_0/later.cpp':
          'namespace game {\nvoid alpha_later(guest::Rdram, int32_t) {}\n'
          'GUEST_FUNCTION(guest::kMainSection, 0x80001100, alpha_later)\n}\n'},
         'delete the pending row'),
        ('a pending row without a prototype',
         {'guest/alpha/include/alpha/more.h':
          'namespace game {\nGUEST_PENDING(guest::kMainSection, 0x80001400, nowhere)\n}\n'},
         'the pending row nowhere has no prototype'),
        ('a pending row outside a header',
         {'guest/alpha/src/section_0/more.cpp': 'GUEST_PENDING(guest::kMainSection, 0x80001400, nowhere)\n'},
         'a pending row belongs in a header'),
        ('one call name for two functions',
         {'guest/beta/include/beta/beta.h': 'namespace game::beta {\nint32_t alpha_run(guest::Rdram rdram);\n}\n',
          'guest/beta/src/beta.cpp':
          'namespace game::beta {\nint32_t alpha_run(guest::Rdram) { return 0; }\n'
          'GUEST_FUNCTION(guest::kMainSection, 0x80002000, alpha_run)\n}\n'},
         'the call name alpha_run is already the function'),
        ('an untyped call',
         {'guest/alpha/src/section_0/caller.cpp': 'void f(guest::Rdram rdram) { guest::call<int32_t>(rdram, k); }\n'},
         'caller.cpp:1: an untyped guest::call'),
        ('a literal address as a call target',
         {'guest/alpha/tests/caller_test.cpp':
          'void f(guest::Rdram rdram) {\n  guest::call_pointer<void(int32_t)>(rdram, 0x80001000, 1);\n}\n'},
         'caller_test.cpp:2: a literal guest address as a call target'),
        ('code that calls a pending row',
         {'guest/alpha/src/section_0/caller.cpp':
          'namespace game {\nvoid f(guest::Rdram rdram) {\n  call::alpha_later(rdram, 1);\n}\n}\n'},
         'caller.cpp:3: calls the pending row alpha_later (0x80001100 in section 0, '
         'guest/alpha/include/alpha/alpha.h:6), which has no function'),
        ('code that names a pending row as data',
         {'guest/alpha/src/section_0/caller.cpp': 'const uint32_t hook = call::alpha_later.address;\n'},
         'caller.cpp:1: calls the pending row alpha_later'),
        ('an address it cannot read',
         {'guest/alpha/src/section_0/more.cpp':
          'namespace game {\nvoid other(guest::Rdram) {}\nGUEST_FUNCTION(guest::kMainSection, kNowhere, other)\n}\n'},
         'cannot read the section or address of other: its address names no constant of its owner known'),
    ]

    def test_a_registration_it_cannot_read_is_refused(self):
        more = 'guest/alpha/src/section_0/more.cpp'

        def registered(registration):
            return {more: 'namespace game {\nvoid other(guest::Rdram) {}\n' + registration + '\n}\n'}
        message = ('GUEST_FUNCTION gives its section\'s name, its address (a literal or a constant of its owner), '
                   'its name, each written out as its own argument [readable-row]')
        cases = [
            ('an address in parentheses', registered('GUEST_FUNCTION(guest::kMainSection, (0x80001500), other)'),
             f'more.cpp:3: cannot read the section or address of other: {message}'),
            ('a lambda in the address, which the registration would run with the marks silenced',
             registered('GUEST_FUNCTION(guest::kMainSection, ([] { return 0x80001500u + '
                        'alpha_run(nullptr, 1.0f); }()), other)'),
             f'more.cpp:3: cannot read the section or address of other: {message}'),
            ('a qualified name', registered('GUEST_FUNCTION(guest::kMainSection, 0x80001500, ::game::other)'),
             'more.cpp:3: cannot read the section or address of the registration GUEST_FUNCTION('),
            ('an argument missing', registered('GUEST_FUNCTION(guest::kMainSection, other)'),
             'more.cpp:3: cannot read the section or address of the registration'),
            ('a name without its arguments', registered('auto* kRegister = &GUEST_FUNCTION;'),
             'more.cpp:3: cannot read the section or address of the registration GUEST_FUNCTION'),
            ('a native\'s call name of another form',
             registered('GUEST_NATIVE_AS(guest::kMainSection, 0x80001500, other, "other_call")'),
             'more.cpp:3: cannot read the section or address of other: GUEST_NATIVE_AS gives'),
            ('an entry whose size is an expression',
             registered('GUEST_ENTRY(guest::kMainSection, 0x80001500, "other", &other, (alpha_run(nullptr, 1.0f), 8))'),
             'more.cpp:3: cannot read the section or address of other: GUEST_ENTRY gives'),
        ]
        for title, files, text in cases:
            with self.subTest(title):
                tree = self.alpha(more=files)
                result, out = tree.run('alpha,beta')
                self.assertEqual(result.returncode, 1, title)
                self.assertIn(text, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, 'guest_symbols.tsv')), 'nothing is written')
        # A registration's words in a literal or a comment are none, and one written over
        # lines, with a comment inside, is read.
        tree = self.alpha(HEADER.replace('}  // namespace game', 'void other(guest::Rdram rdram);\n}'), more={
            more: 'namespace game {\nconst char* kText = "GUEST_FUNCTION(guest::kMainSection, (1), x)";\n'
                  '// GUEST_FUNCTION(guest::kMainSection, (2), y)\nvoid other(guest::Rdram) {}\n'
                  'GUEST_FUNCTION(guest::kMainSection,  // the other one\n               0x80001500, other)\n}\n'})
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(['0', '0x80001500', 'other', 'function', 'alpha', 'guest/alpha/src/section_0/more.cpp:5',
                       'alpha/alpha.h', ''], tree.symbols())

    def test_each_fault_fails_with_its_location(self):
        for title, files, message in self.CASES:
            with self.subTest(title):
                tree = self.alpha(more=files)
                result, out = tree.run('alpha,beta')
                self.assertEqual(result.returncode, 1, title)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, 'calls', 'alpha.h')), 'nothing is written')


class Prototypes(TreeTest):
    """A guest function (a script native aside) has its prototype in a public header of its
    owner, which gives it its typed call and its mark."""

    def test_a_function_without_a_public_prototype_is_refused(self):
        more = 'guest/alpha/src/section_0/more.cpp'
        cases = [
            ('no prototype', {more: 'namespace game {\nvoid alpha_more(guest::Rdram) {}\n'
                                    'GUEST_FUNCTION(guest::kMainSection, 0x80001500, alpha_more)\n}\n'},
             'more.cpp:3: the guest function alpha_more is registered without a prototype in a public header of '
             'alpha: declare it in include/alpha/..., which gives it its typed call call::alpha_more'),
            ('a prototype in a private header alone',
             {more: 'namespace game {\nvoid alpha_more(guest::Rdram) {}\n'
                    'GUEST_FUNCTION(guest::kMainSection, 0x80001500, alpha_more)\n}\n',
              'guest/alpha/src/more.h': 'namespace game {\nvoid alpha_more(guest::Rdram rdram);\n}\n'},
             'more.cpp:3: the guest function alpha_more is registered without a prototype'),
            ('registered in an anonymous namespace',
             {more: 'namespace game {\nnamespace {\nvoid alpha_more(guest::Rdram) {}\n'
                    'GUEST_FUNCTION(guest::kMainSection, 0x80001500, alpha_more)\n}\n}\n'},
             'more.cpp:4: the guest function alpha_more is registered inside a class, a function or an anonymous '
             'namespace'),
        ]
        for title, files, message in cases:
            with self.subTest(title):
                result, _ = self.alpha(more=files).run()
                self.assertEqual(result.returncode, 1, title)
                self.assertIn(message, result.stderr)


class GuestCode(TreeTest):
    """What the marked headers cannot see in guest code, the scan refuses."""

    def run_with(self, files, header=HEADER, source=SOURCE):
        result, _ = self.alpha(header, source, more=files).run('alpha,beta')
        return result

    def expect_refused(self, cases):
        for title, files, message in cases:
            with self.subTest(title):
                result = self.run_with(files) if isinstance(files, dict) else self.run_with({}, *files)
                self.assertEqual(result.returncode, 1, title)
                self.assertIn(message, result.stderr)

    def test_a_second_prototype_is_refused_where_it_is(self):
        prototype = 'namespace game {\nint32_t alpha_run(guest::Rdram rdram, float scale);\n}\n'
        self.expect_refused([
            ('in a source of the library', {'guest/alpha/src/section_0/caller.cpp': prototype},
             'caller.cpp:2: declares the guest function alpha_run again (its prototype is in alpha/alpha.h): guest '
             'code reaches it only through call::alpha_run'),
            ('in another library', {'guest/beta/src/beta.cpp': prototype},
             'beta.cpp:2: declares the guest function alpha_run again'),
            ('in a private header', {'guest/alpha/src/private.h': prototype},
             'private.h:2: declares the guest function alpha_run again'),
            ('in a second public header', {'guest/alpha/include/alpha/more.h': prototype},
             'more.h:2: declares the guest function alpha_run again'),
            ('in a function\'s body', {'guest/alpha/src/section_0/caller.cpp':
                                       'namespace game {\nvoid f(guest::Rdram rdram) {\n'
                                       '  int32_t alpha_run(guest::Rdram, float);\n  alpha_run(rdram, 1.0f);\n}\n}\n'},
             'caller.cpp:3: declares the guest function alpha_run again'),
            ('a native\'s, which has no header', {'guest/alpha/src/section_0/caller.cpp':
                                                  'namespace game {\nint32_t AlphaNative(guest::Rdram, ScriptInstance, '
                                                  'bool);\n}\n'},
             'caller.cpp:2: declares the guest function AlphaNative again (it has no prototype): guest code reaches '
             'it only through call::AlphaNative'),
            ('above the definition in its own source',
             (HEADER, SOURCE.replace('namespace game {\n',
                                     'namespace game {\nint32_t AlphaNative(guest::Rdram r, ScriptInstance s, '
                                     'bool first);\n', 1)),
             'alpha.cpp:3: declares the guest function AlphaNative again'),
        ])

    def test_other_declarations_pass(self):
        caller = """namespace game {
namespace {
int32_t alpha_run(guest::Rdram rdram, int32_t count);  // a helper of the file's own
}  // namespace
int32_t alpha_run(guest::Rdram rdram, const guest::NoCopyValues& copy, float scale);  // an overload
struct Walker {
  int32_t alpha_run(guest::Rdram rdram, float scale);  // a member
};
namespace inner {
int32_t alpha_run(guest::Rdram rdram, float scale);  // another namespace's
}
int32_t f(guest::Rdram rdram) { return call::alpha_run(rdram, 1.0f); }
}  // namespace game
int32_t alpha_run(guest::Rdram rdram, float scale);  // not the game's
"""
        result = self.run_with({'guest/alpha/src/section_0/caller.cpp': caller,
                                'guest/alpha/tests/caller_test.cpp':
                                'namespace game {\nint32_t alpha_run(guest::Rdram rdram, float scale);\n}\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_header_that_names_its_own_function_is_refused(self):
        def header(extra):
            return (HEADER.replace('}  // namespace game', extra + '}  // namespace game'), SOURCE)
        self.expect_refused([
            ('a call in an inline body',
             header('inline int32_t alpha_twice(guest::Rdram rdram) {\n  return 2 * alpha_run(rdram, 1.0f);\n}\n'),
             'alpha.h:8: names the guest function alpha_run in the header that declares it, above its mark: call it '
             'through call::alpha_run in a source of the library'),
            ('its host address', header('inline constexpr auto kRun = &::game::alpha_run;\n'),
             'alpha.h:7: names the guest function alpha_run in the header'),
            ('a using-declaration', header('namespace inner {\nusing game::alpha_run;\n}\n'),
             'alpha.h:8: names the guest function alpha_run in the header'),
        ])

    def test_a_header_may_name_other_things_of_that_name(self):
        header = HEADER.replace('}  // namespace game', 'inline int32_t walk(guest::Rdram rdram, const Walker& w) {\n'
                                '  return w.alpha_run + other::alpha_run(rdram);\n}\n}  // namespace game')
        result = self.run_with({}, header)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_function_named_before_its_registration_is_refused(self):
        recursion = SOURCE.replace('int32_t AlphaNative(guest::Rdram, ScriptInstance, bool) { return 2; }',
                                   'int32_t AlphaNative(guest::Rdram rdram, ScriptInstance s, bool) {\n'
                                   '  return s.done() ? 2 : AlphaNative(rdram, s, false);\n}')
        self.expect_refused([('a native calling itself', (HEADER, recursion),
                              'alpha.cpp:10: names the guest function AlphaNative by its host name before its '
                              'registration (guest/alpha/src/section_0/alpha.cpp:12): call it through '
                              'call::AlphaNative')])
        typed = recursion.replace(': AlphaNative(rdram, s, false)', ': call::AlphaNative(rdram, s, false) + s.AlphaNative')
        result = self.run_with({}, HEADER, typed)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_call_that_converts_the_base_is_not_a_declarator(self):
        # The call passes the guest memory's base as a declarator's first parameter's type
        # would read: its scope tells it from a declaration.
        def native_body(body):
            return (HEADER, SOURCE.replace('int32_t AlphaNative(guest::Rdram, ScriptInstance, bool) { return 2; }',
                                           'int32_t AlphaNative(guest::Rdram rdram, ScriptInstance s, bool) {\n'
                                           '  return 2;\n}\n' + body))
        self.expect_refused([
            ('in a function\'s body before the registration',
             native_body('int32_t twice(guest::Rdram rdram, ScriptInstance s) {\n'
                         '  return 2 * AlphaNative(guest::Rdram(rdram), s, false);\n}\n'),
             'alpha.cpp:13: names the guest function AlphaNative by its host name before its registration'),
            ('in a namespace\'s initialiser before the registration',
             native_body('const int32_t kFirst = AlphaNative(guest::Rdram(nullptr), ScriptInstance{}, true);\n'),
             'alpha.cpp:12: names the guest function AlphaNative by its host name'),
            ('in a braced initialiser before the registration',
             native_body('const int32_t kFirst{AlphaNative(guest::Rdram(nullptr), ScriptInstance{}, true)};\n'),
             'alpha.cpp:12: names the guest function AlphaNative by its host name'),
            ('in an inline body of the header that declares it',
             (HEADER.replace('}  // namespace game', 'inline int32_t alpha_twice(guest::Rdram rdram) {\n'
                             '  return 2 * alpha_run(guest::Rdram(rdram), 1.0f);\n}\n}  // namespace game'), SOURCE),
             'alpha.h:8: names the guest function alpha_run in the header that declares it'),
        ])

    def test_declarations_between_a_definition_and_its_registration_pass(self):
        between = ('struct Counter {\n'
                   '  int32_t AlphaNative(guest::Rdram rdram, ScriptInstance s, bool first) const;\n};\n'
                   'namespace inner {\nint32_t AlphaNative(guest::Rdram, ScriptInstance, bool) { return 1; }\n'
                   'int32_t* AlphaNative(guest::Rdram rdram);\n}  // namespace inner\n'
                   'int32_t outer(guest::Rdram rdram, ScriptInstance s) {\n'
                   '  return inner::AlphaNative(guest::Rdram(rdram), s, true);\n}\n')
        source = SOURCE.replace('GUEST_SCRIPT_NATIVE(', between + 'GUEST_SCRIPT_NATIVE(')
        result = self.run_with({}, HEADER, source)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_marks_are_silenced_only_in_the_registration_macros(self):
        pragma = '#pragma GCC diagnostic ignored "-Wdeprecated-declarations"\n'
        caller = 'guest/alpha/src/section_0/caller.cpp'
        sdk = 'guest/system_library/include/system_library/sdk.h'
        entry = 'guest/common/include/guest/entry.h'
        definition = ('#define GUEST_ENTRY(section, address, name, entry, size) \\\n'
                      '  GUEST_HOST_FORM(static const int kRow = 0;) _Pragma("GCC diagnostic pop")\n')
        message = 'lets guest code name a guest function\'s host form, which only the registration macros do'
        self.expect_refused([
            ('a pragma in a source', {caller: '#pragma GCC diagnostic push\n' + pragma},
             f'caller.cpp:2: a pragma {message}'),
            ('a pragma that makes the mark a warning',
             {caller: '#pragma GCC diagnostic warning "-Wdeprecated-declarations"\n'}, 'caller.cpp:1: a pragma'),
            ('clang\'s pragma', {caller: '\n#pragma clang diagnostic ignored "-Wdeprecated-declarations"\n'},
             'caller.cpp:2: a pragma'),
            ('a pragma that silences another warning, whatever it says',
             {caller: '#pragma GCC diagnostic ignored "-Wunused-variable"\n'}, 'caller.cpp:1: a pragma'),
            ('a pragma the compiler does not know', {caller: '#pragma velt quiet\n'}, 'caller.cpp:1: a pragma'),
            ('a private header made a system header, whose diagnostics the compiler drops',
             {'guest/alpha/src/private.h': '#pragma once\n#pragma GCC system_header\n'}, 'private.h:2: a pragma'),
            ('a pragma split by a backslash-newline',
             {caller: 'int x;\n#pragma GCC diagnostic ignored "-Wdepre\\\ncated-declarations"\nint y;\n'},
             'caller.cpp:2: a pragma'),
            ('a pragma after a comment, spelled with the digraph of #',
             {caller: '/* quiet */ %:pragma GCC diagnostic ignored "-Wdeprecated-declarations"\n'},
             'caller.cpp:1: a pragma'),
            ('a pragma hidden behind a raw string that holds a quote',
             {caller: 'const char* kQuote = R"(")";\n' + pragma + 'const char* kEnd = "";\n'},
             'caller.cpp:2: a pragma'),
            ('a pragma hidden behind a wide character literal of a quote',
             {caller: 'const wchar_t kQuote = L\'"\';\n' + pragma + 'const char* kEnd = "";\n'},
             'caller.cpp:2: a pragma'),
            ('the pragma operator in a macro of a source',
             {caller: '#define QUIET _Pragma("GCC diagnostic ignored \\"-Wdeprecated-declarations\\"")\n'},
             f'caller.cpp:1: the pragma operator _Pragma {message}'),
            ('the pragma operator given its text by stringizing',
             {caller: '#define TEXT(x) #x\n#define QUIET(x) _Pragma(TEXT(GCC diagnostic ignored x))\n'
                      'QUIET("-Wdeprecated-declarations")\n'},
             'caller.cpp:2: the pragma operator _Pragma'),
            ('the pragma operator made by pasting',
             {caller: '#define GLUE(a, b) a##b\nint f() {\n  GLUE(_Pra, gma)("GCC diagnostic ignored '
                      '\\"-Wdeprecated-declarations\\"")\n  return 0;\n}\n'},
             'caller.cpp:3: the pragma operator _Pragma, made by pasting,'),
            ('a line marker, which makes the rest of the file a system header\'s text',
             {caller: 'int x;\n# 1 "hidden.h" 3\nint y;\n'}, f'caller.cpp:2: a line marker {message}'),
            ('a line directive', {caller: '#line 10 "elsewhere.cpp"\n'}, 'caller.cpp:1: a line marker'),
            ('the macro in a source', {caller: 'namespace game {\nint32_t f(guest::Rdram rdram) {\n'
                                               '  GUEST_HOST_FORM(return alpha_run(rdram, 1.0f);)\n}\n}\n'},
             f'caller.cpp:3: GUEST_HOST_FORM(...) {message}'),
            ('the macro split by a backslash-newline',
             {caller: 'int f(guest::Rdram rdram) {\n  GUEST_HOST_\\\nFORM(return ::game::alpha_run(rdram, 1.0f);)\n}\n'},
             'caller.cpp:2: GUEST_HOST_FORM(...)'),
            ('the macro in a public header', {'guest/alpha/include/alpha/more.h': '#define RUN GUEST_HOST_FORM\n'},
             'more.h:1: GUEST_HOST_FORM(...)'),
            ('the place of the native\'s body naming another function',
             {sdk: 'inline int32_t f(guest::Rdram rdram) {\n'
                   '  GUEST_HOST_FORM(return ::game::alpha_run(rdram, 1.0f) + ::os_return_one_recomp(rdram);)\n}\n'},
             'sdk.h:2: GUEST_HOST_FORM(...)'),
            ('a pragma in the place of the native\'s body', {sdk: pragma}, 'sdk.h:1: a pragma'),
            ('a pragma in a file of the registration macros, outside their definitions',
             {entry: '#pragma once\n' + definition + pragma}, 'entry.h:4: a pragma'),
            ('a registration macro\'s definition at a path of its own',
             {'guest/alpha/include/alpha/registration.h': definition}, 'registration.h:2: GUEST_HOST_FORM(...)'),
        ])
        result = self.run_with({
            entry: '#pragma once\n' + definition,
            caller: '// GUEST_HOST_FORM(...) in a comment, and a pragma in one that a backslash continues: \\\n'
                    + pragma + 'const char* kText = "GUEST_HOST_FORM _Pragma(\\"\\")";\n',
            sdk: 'inline int32_t f(guest::Rdram rdram) {\n'
                 '  GUEST_HOST_FORM(return ::os_return_one_recomp(rdram, guest::VarArgs{0});)\n}\n',
            'guest/alpha/tests/caller_test.cpp': pragma + 'GUEST_HOST_FORM(int x = ::game::alpha_run(nullptr, 1.0f);)\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_line_after_a_backslash_newline_keeps_its_own_number(self):
        caller = 'guest/alpha/src/section_0/caller.cpp'
        self.expect_refused([('a fault after joined lines',
                              {caller: '#define LONG(a) \\\n  (a) + \\\n  (a)\n#pragma GCC diagnostic pop\n'},
                              'caller.cpp:4: a pragma')])

    def test_registration_macros_are_defined_in_their_files_and_registrations_written_out(self):
        caller = 'guest/alpha/src/section_0/caller.cpp'
        self.expect_refused([
            ('a definition under a condition that never holds',
             {caller: '#ifndef GUEST_FUNCTION\n#define GUEST_FUNCTION(section, address, function)\n#endif\n'},
             'caller.cpp:2: defines GUEST_FUNCTION, which only vivezuzor/core/include/recomp/guest_declaration.h '
             'defines [registration-macros-in-their-files]'),
            ('an undefinition', {caller: '#undef GUEST_SCRIPT_NATIVE\n'},
             'caller.cpp:1: undefines GUEST_SCRIPT_NATIVE, which only '
             'guest/script_interpreter/include/script_interpreter/native.h defines'),
            ('a registration made by a macro of guest code',
             {caller: '#define ALPHA_AT(f) GUEST_FUNCTION(guest::kMainSection, 0x80001100, f)\n'},
             'caller.cpp:1: names GUEST_FUNCTION in a macro of its own, which makes a registration the generator does '
             'not read where it stands'),
            ('the paste helper of the registration macros',
             {caller: 'int GUEST_CONCAT_(alpha_, count) = 0;\n'},
             'caller.cpp:1: names GUEST_CONCAT_, a helper of the registration macros'),
            ('a registration macro\'s name made by pasting',
             {caller: '#define GLUE(a, b) a##b\nnamespace game {\nvoid alpha_more(guest::Rdram) {}\n'
                      'GLUE(GUEST_, FUNCTION)(guest::kMainSection, 0x80001100, alpha_more)\n}\n'},
             'caller.cpp:4: makes GUEST_FUNCTION by pasting'),
            ('a registration in guest code outside every owner',
             {'guest/common/src/stray.cpp': 'namespace game {\nvoid stray(guest::Rdram) {}\n'
                                            'GUEST_FUNCTION(guest::kMainSection, 0x80001100, stray)\n}\n'},
             'stray.cpp:3: registers outside the sources of every owner'),
        ])
        # The toolkit's own definitions, a test's, a condition on a macro and the words in a
        # comment pass.
        result = self.run_with({
            'guest/common/include/guest/entry.h':
                '#pragma once\n#define GUEST_ENTRY(section, address, name, entry, size) \\\n'
                '  static const int GUEST_CONCAT_(guest_function_, __COUNTER__){0};\n',
            caller: '#ifdef GUEST_FUNCTION\n// #define GUEST_FUNCTION\n#endif\n',
            'guest/alpha/tests/stand_in_test.cpp': '#undef GUEST_FUNCTION\n#define GUEST_FUNCTION(a, b, c)\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_declaration_bound_to_a_linker_symbol_is_refused(self):
        caller = 'guest/alpha/src/section_0/caller.cpp'
        symbol = '"_ZN4game9alpha_runEPhf"'
        message = 'binds a declaration to a linker symbol: guest code reaches a guest function through its call:: object'
        self.expect_refused([
            ('an asm label', {caller: f'namespace game {{\nint32_t other(guest::Rdram, float) asm({symbol});\n}}\n'},
             f'caller.cpp:2: asm {message} [no-symbol-names]'),
            ('an asm label in its reserved spelling',
             {caller: f'int32_t other(guest::Rdram, float) __asm__({symbol});\n'}, 'caller.cpp:1: __asm__ binds'),
            ('an asm statement', {caller: 'void f() {\n  __asm("nop");\n}\n'}, 'caller.cpp:2: __asm binds'),
            ('an alias', {caller: f'int32_t other(guest::Rdram, float) __attribute__((alias({symbol})));\n'},
             'caller.cpp:1: alias binds'),
            ('a weak reference in the standard spelling',
             {caller: f'[[gnu::weakref({symbol})]] static int32_t other(guest::Rdram, float);\n'},
             'caller.cpp:1: weakref binds'),
            ('a mangled name', {caller: 'extern "C" int32_t _ZN4game9alpha_runEPhf(uint8_t*, float);\n'},
             'caller.cpp:1: _ZN4game9alpha_runEPhf names a linker symbol'),
            ('asm made by pasting',
             {caller: f'#define GLUE(a, b) a##b\nint32_t other(guest::Rdram, float) GLUE(as, m)({symbol});\n'},
             'caller.cpp:2: asm binds'),
        ])
        result = self.run_with({caller: 'namespace alias = game;\nconst char* kText = "asm(\\"_ZN\\")";\n'
                                        'int32_t basm = 0, asm_count = 0, my_Z = 0;\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_reserved_names_are_the_compilers_few(self):
        caller = 'guest/alpha/src/section_0/caller.cpp'
        self.expect_refused([
            ('the C library\'s paste', {caller: 'namespace game {\n'
                                                'int32_t __CONCAT(alpha_, run)(guest::Rdram rdram, float scale);\n}\n'},
             'caller.cpp:2: names __CONCAT, a reserved name of the compiler or the C library that guest code does not '
             'use [no-reserved-names]'),
            ('a reserved name made by pasting',
             {caller: '#define GLUE(a, b) a##b\nconst char* kText = GLUE(__ST, RING)(x);\n'},
             'caller.cpp:2: names __STRING, a reserved name'),
        ])
        result = self.run_with({caller: '#define COUNT(...) count(__VA_ARGS__)\n'
                                        '__attribute__((format(printf, 1, 2))) void say(const char*, ...);\n'
                                        'void f() {\n  say("%s", __func__);\n  if (__builtin_expect(x, 0)) {}\n'
                                        '  __builtin_unreachable();\n}\nint32_t name__inside = 0;\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_prototype_made_by_a_macro_is_a_second_prototype(self):
        caller = 'guest/alpha/src/section_0/caller.cpp'
        self.expect_refused([
            ('a pasted name', {caller: '#define DECLARE(first, second) \\\n'
                                       '  int32_t first##second(guest::Rdram rdram, float scale);\n'
                                       'namespace game {\nDECLARE(alpha_, run)\n}\n'},
             'caller.cpp:4: declares the guest function alpha_run again by a macro (its prototype is in alpha/alpha.h)'
             ': guest code reaches it only through call::alpha_run [one-prototype]'),
            ('a name the macro is given',
             {caller: '#define DECLARE(name) int32_t name(guest::Rdram rdram, float scale);\n'
                      'namespace game {\nDECLARE(alpha_run)\n}\n'},
             'caller.cpp:3: declares the guest function alpha_run again by a macro'),
            ('a name a macro stands for',
             {caller: '#define RUN alpha_run\nnamespace game {\nint32_t RUN(guest::Rdram rdram, float scale);\n}\n'},
             'caller.cpp:3: declares the guest function alpha_run again by a macro'),
            ('a return type and name a macro stands for',
             {caller: '#define HEAD int32_t alpha_run\nnamespace game {\nHEAD(guest::Rdram rdram, float scale);\n}\n'},
             'caller.cpp:3: declares the guest function alpha_run again by a macro'),
            ('a paste that an argument brings is none',
             {caller: '#define DECLARE(name, more) int32_t name(guest::Rdram rdram, float scale);\n'
                      'namespace game {\nDECLARE(alpha_run, ##)\n}\n'},
             'caller.cpp:3: declares the guest function alpha_run again by a macro'),
            ('a prototype a macro of another macro makes',
             {caller: '#define GLUE(a, b) a##b\n#define DECLARE(a, b) int32_t GLUE(a, b)(guest::Rdram, float);\n'
                      'namespace game {\nDECLARE(alpha_, run)\n}\n'},
             'caller.cpp:4: declares the guest function alpha_run again by a macro'),
        ])
        # Definitions a macro makes (one per pasted name, as a table of small functions is
        # written), prototypes of other functions, and a test's macros pass.
        result = self.run_with({
            caller: '#define STEP(letter) \\\n  void alpha_step_##letter(guest::Rdram rdram) { (void)rdram; }\n'
                    '#define HELPER(name) int32_t name(guest::Rdram rdram, int32_t count);\n'
                    'namespace game {\nSTEP(a)\nSTEP(b)\nHELPER(alpha_count)\nHELPER(alpha_run)\n}\n',
            'guest/alpha/tests/run_test.cpp': '#define DECLARE(a, b) int32_t a##b(guest::Rdram rdram, float scale);\n'
                                              'namespace game {\nDECLARE(alpha_, run)\n}\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_guest_code_includes_what_the_generator_reads(self):
        caller = 'guest/alpha/src/section_0/caller.cpp'
        message = 'which the generator does not read: guest code includes headers (.h), data rows (.inc) and the ' \
                  'system\'s headers by their names [includes-the-generator-reads]'
        self.expect_refused([
            ('a file of another kind', {caller: '#include "alpha_calls.txt"\n'},
             f'caller.cpp:1: includes "alpha_calls.txt", {message}'),
            ('a file a macro names', {caller: '#define ALPHA_FILE "alpha/alpha.h"\n#include ALPHA_FILE\n'},
             'caller.cpp:2: includes ALPHA_FILE'),
            ('an absolute path', {caller: '#include "/tmp/alpha.h"\n'}, 'caller.cpp:1: includes "/tmp/alpha.h"'),
            ('a path that climbs out of the tree', {caller: '#include "../../../../../alpha.h"\n'},
             'caller.cpp:1: includes "../../../../../alpha.h"'),
            ('a system header\'s path that climbs', {caller: '#include <alpha/../../src/alpha.h>\n'},
             'caller.cpp:1: includes <alpha/../../src/alpha.h>'),
            ('a source', {caller: '#include "alpha.cpp"\n'}, 'caller.cpp:1: includes "alpha.cpp"'),
        ])
        result = self.run_with({caller: '#include <vector>\n#include <sys/types.h>\n#include "../private.h"\n'
                                        '#include "copies/alpha_rows.inc"\n#include "alpha/alpha.h"\n',
                                'guest/alpha/src/private.h': '#pragma once\n',
                                'guest/alpha/tests/caller_test.cpp': '#include "../src/section_0/alpha.cpp"\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_public_header_included_beside_the_file_is_refused(self):
        self.expect_refused([
            ('from a source', {'guest/alpha/src/section_0/caller.cpp': '#include "../../include/alpha/alpha.h"\n'},
             'caller.cpp:1: includes "../../include/alpha/alpha.h" beside itself, which passes by the marked form of '
             'the public header: include "alpha/alpha.h"'),
            ('from a header beside it', {'guest/alpha/include/alpha/more.h': '#pragma once\n#include "alpha.h"\n'},
             'more.h:2: includes "alpha.h" beside itself'),
        ])
        result = self.run_with({'guest/alpha/src/section_0/caller.cpp': '#include "alpha/alpha.h"\n',
                                'guest/alpha/tests/caller_test.cpp': '#include "../include/alpha/alpha.h"\n'})
        self.assertEqual(result.returncode, 0, result.stderr)


class Rules(unittest.TestCase):
    """The generator's table of rules: each refused example breaks its own rule, reported by
    the check the table names."""

    def test_every_example_is_refused_under_its_rule_by_its_check(self):
        for rule in rules.RULES:
            with self.subTest(rule.key):
                self.assertIn(f"'{rule.key}'", inspect.getsource(rule.check), 'the check names the rule it reports')
                tree = Tree({**rules.EXAMPLE_TREE, **rule.example})
                self.addCleanup(tree.folder.cleanup)
                result, out = tree.run(rules.EXAMPLE_OWNERS)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertTrue(any(rule.refusal in line for line in lines), result.stderr)
                self.assertEqual({line.rpartition(' [')[2] for line in lines}, {rule.key + ']'},
                                 'the example breaks its own rule alone')
                self.assertFalse(os.path.exists(out), 'nothing is written')

    def test_the_examples_tree_passes_and_each_rule_is_listed_once(self):
        tree = Tree(rules.EXAMPLE_TREE)
        self.addCleanup(tree.folder.cleanup)
        result, _ = tree.run(rules.EXAMPLE_OWNERS)
        self.assertEqual(result.returncode, 0, result.stderr)
        keys = [rule.key for rule in rules.RULES]
        self.assertEqual(len(keys), len(set(keys)))
        # Every rule a check reports is a row of the table.
        with open(rules.__file__, encoding='utf-8') as f:
            reported = set(re.findall(r"faults\.add\('([\w-]+)'|\('([\w-]+)', [A-Z_]+, \(", f.read()))
        self.assertTrue(reported)
        self.assertLessEqual({key for pair in reported for key in pair if key}, set(keys))


class MarkedHeaders(TreeTest):
    """Every public header's marked form: the header, then its guest functions deprecated."""

    def marked(self, tree, include):
        path = os.path.join(tree.root, 'out', 'marked', include)
        with open(path, encoding='utf-8') as f:
            return path, f.read()

    def test_each_public_header_has_its_marked_form(self):
        header = HEADER + ('namespace game::inner {\ninline int32_t alpha_inline(guest::Rdram) { return 1; }\n}\n'
                           'void alpha_noop(guest::Rdram rdram, guest::VarArgs arguments);\n')
        source = SOURCE + ('void alpha_noop(guest::Rdram, guest::VarArgs) {}\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001300, alpha_noop, alpha_start)\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001304, alpha_noop, alpha_stop)\n'
                           'namespace game::inner {\nGUEST_FUNCTION(guest::kMainSection, 0x80001400, alpha_inline)\n}\n')
        tree = self.alpha(header, source, more={'guest/alpha/include/alpha/types.h': '#pragma once\nstruct T {};\n'})
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        path, text = self.marked(tree, 'alpha/alpha.h')
        included = re.search(r'#include "([^"]+)"', text).group(1)
        self.assertEqual(os.path.normpath(os.path.join(os.path.dirname(path), included)),
                         os.path.join(tree.root, 'guest/alpha/include/alpha/alpha.h'))
        marks = re.findall(r'\[\[deprecated\("a guest function is called through its typed call, ([^"]+)"\)\]\] '
                           r'decltype\((\w+)\) (\w+);', text)
        self.assertEqual(marks, [('call::alpha_run', 'alpha_run', 'alpha_run'),
                                 ('call::alpha_inline', 'alpha_inline', 'alpha_inline'),
                                 ('call::alpha_start, call::alpha_stop', 'alpha_noop', 'alpha_noop')],
                         'a pending row has no mark, a body at several addresses one')
        self.assertIn('namespace game {\n[[deprecated', text)
        self.assertIn('namespace game::inner {\n[[deprecated', text)
        self.assertLess(text.index('#if !defined(__clang__)'), text.index('[[deprecated'), 'the marks are g++\'s')
        self.assertIn('}  // namespace game::inner\n\n[[deprecated', text, 'the runtime\'s natives are global')
        self.assertLess(text.index('#pragma GCC diagnostic push'), text.index('[[deprecated'))
        self.assertGreater(text.index('#pragma GCC diagnostic pop'), text.rindex('[[deprecated'))
        _, text = self.marked(tree, 'alpha/types.h')
        self.assertIn('#include "', text)
        self.assertNotIn('deprecated', text, 'a header without guest functions is only included')

    def test_a_removed_header_loses_its_marked_form(self):
        tree = self.alpha(more={'guest/alpha/include/alpha/types.h': '#pragma once\n'})
        tree.run()
        gone = os.path.join(tree.root, 'out', 'marked', 'alpha', 'types.h')
        self.assertTrue(os.path.exists(gone))
        os.remove(os.path.join(tree.root, 'guest/alpha/include/alpha/types.h'))
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertFalse(os.path.exists(gone))
        self.assertTrue(os.path.exists(os.path.join(tree.root, 'out', 'marked', 'alpha', 'alpha.h')))


class UnitMarks(TreeTest):
    """What opens a unit of an owner's sources, and the host forms the object check reads."""

    def test_a_unit_opens_with_the_marks_of_every_function_its_owner_defines(self):
        source = SOURCE + 'int32_t AlphaQuiet(guest::Rdram, ScriptInstance, bool) { return 0; }\n' \
                          'GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80001204, AlphaQuiet)\n'
        tree = self.alpha(source=source, more={'guest/alpha/include/alpha/types.h': '#pragma once\nstruct T {};\n',
                                               'guest/beta/include/beta/beta.h': 'namespace game {\n'
                                               'void beta_go(guest::Rdram rdram);\n}\n',
                                               'guest/beta/src/beta.cpp': 'namespace game {\n'
                                               'void beta_go(guest::Rdram) {}\n'
                                               'GUEST_FUNCTION(guest::kMainSection, 0x80001500, beta_go)\n}\n'})
        result, _ = tree.run('alpha,beta')
        self.assertEqual(result.returncode, 0, result.stderr)
        text = tree.header(kind='unit')
        self.assertEqual(re.findall(r'#include "([^"]+)"', text), ['alpha/alpha.h', 'script_interpreter/native.h'],
                         'the owner\'s headers that declare its functions, and the natives\' signature')
        self.assertIn('#include <type_traits>', text)
        self.assertEqual(re.findall(r'\[\[deprecated\("a guest function is called through its typed call, '
                                    r'call::(\w+)"\)\]\] std::remove_pointer_t<::game::ScriptNative> (\w+);', text),
                         [('AlphaQuiet', 'AlphaQuiet'), ('AlphaNative', 'AlphaNative')],
                         'each script native, which no header declares, in its namespace')
        self.assertLess(text.index('AlphaQuiet;'), text.index('namespace game {\n[[deprecated'),
                        'the native after the source\'s namespace is global')
        self.assertNotIn('beta', text, 'another owner\'s functions are its own unit\'s')
        self.assertIn('#include "beta/beta.h"', tree.header('beta', kind='unit'))

    def test_the_host_forms_are_the_marked_functions_by_their_host_names(self):
        source = SOURCE + ('void alpha_noop(guest::Rdram, guest::VarArgs) {}\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001300, alpha_noop, alpha_start)\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001304, alpha_noop, alpha_stop)\n')
        tree = self.alpha(HEADER + 'void alpha_noop(guest::Rdram rdram, guest::VarArgs arguments);\n', source)
        result, out = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, 'guest_host_forms.tsv'), encoding='utf-8') as f:
            rows = [line.split('\t') for line in f.read().splitlines()]
        self.assertEqual(rows, [
            ['host', 'call', 'section', 'address', 'owner', 'declared'],
            ['alpha_noop', 'alpha_start', '0', '0x80001300', 'alpha', 'guest/alpha/src/section_0/alpha.cpp:13'],
            ['alpha_noop', 'alpha_stop', '0', '0x80001304', 'alpha', 'guest/alpha/src/section_0/alpha.cpp:14'],
            ['game::AlphaNative', 'AlphaNative', '0', '0x80001200', 'alpha', 'guest/alpha/src/section_0/alpha.cpp:10'],
            ['game::alpha_run', 'alpha_run', '0', '0x80001000', 'alpha', 'guest/alpha/src/section_0/alpha.cpp:7'],
        ], 'no pending row, no entry of its own; a body at several addresses once for each')

    def test_a_binding_file_registers_the_functions_only_the_records_name(self):
        binding = 'guest/pause_file_menus/src/section_7/file_menu_page_binding.cpp'
        self.assertIn(binding, rules.RECORD_BINDINGS)
        text = (
            '#include "alpha/alpha.h"\n'
            'namespace game {\n'
            'namespace {\n'
            'struct Bound {\n  recomp_func_t* entry;\n  const char* name;\n};\n'
            '#define BOUND(function) \\\n  { &guest::entry<&function>, #function }\n'
            'const Bound kBound[] = {\n'
            '    BOUND(menu_draw_title),\n'  # line 11
            '    {&guest::entry<&menu_init>, "menu_init"},\n'
            '    {&::guest::entry<&::game::inner::menu_cleanup>, "menu_cleanup"},\n'
            '    BOUND(menu_draw_title),\n'
            '    {&guest::entry<&alpha_run>, "alpha_run"},\n'
            '};\n'
            '#undef BOUND\n'
            '}  // namespace\n'
            '}  // namespace game\n')
        tree = self.alpha(more={binding: text, 'guest/pause_file_menus/src/section_7/other.cpp':
                                'namespace game {\nrecomp_func_t* kOther = &guest::entry<&menu_other>;\n}\n'})
        result, out = tree.run('alpha,pause_file_menus')
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, 'guest_host_forms.tsv'), encoding='utf-8') as f:
            rows = [line.split('\t') for line in f.read().splitlines()[1:]]
        self.assertEqual([r for r in rows if r[4] == 'pause_file_menus'], [
            ['game::inner::menu_cleanup', 'menu_cleanup', '-', '-', 'pause_file_menus', f'{binding}:13'],
            ['game::menu_draw_title', 'menu_draw_title', '-', '-', 'pause_file_menus', f'{binding}:11'],
            ['game::menu_init', 'menu_init', '-', '-', 'pause_file_menus', f'{binding}:12'],
        ], 'each function once, at its first entry, made by a macro or written out; no declared function, no '
           'entry of a file that binds nothing')
        self.assertEqual([r[5] for r in rows if r[0] == 'game::alpha_run'], ['guest/alpha/src/section_0/alpha.cpp:7'])
        self.assertFalse(any('menu' in field for row in tree.symbols() for field in row),
                         'a bound function is no row of the symbol table, which holds what is at an address')

if __name__ == '__main__':
    unittest.main()
