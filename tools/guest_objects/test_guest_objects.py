#!/usr/bin/env python3
"""Tests of the object check's readers on objects and preprocessed units of their own: the
ELF reader against readelf, the reading of preprocessed guest code, the scan's records
and the check's reading of registered entries.

  test_guest_objects.py CXX
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'guest_calls'))
import check_guest_objects  # noqa: E402
import elf  # noqa: E402
import preprocessed  # noqa: E402
import summary  # noqa: E402

COMPILER = 'c++'
# The runtime core's headers, which the registrations and the entries come from.
INCLUDES = [os.path.join(ROOT, 'vivezuzor', 'core', 'include'), os.path.join(ROOT, 'platform', 'interface', 'include'),
            os.path.join(ROOT, 'platform', 'process', 'include')]

OBJECT_SOURCE = '''
#include <cstdint>
namespace game {
int32_t elsewhere(int32_t);
static int32_t local_helper(int32_t x) { return x * 3 + elsewhere(x); }
template <int N> int32_t instance(int32_t x) { return x + N + elsewhere(N); }
int32_t exported(int32_t x) { return local_helper(x) + instance<7>(x); }
int32_t (*const kTable[])(int32_t) = {&elsewhere, &exported};
extern int32_t counter;
int32_t bump() { return ++counter + kTable[counter & 1](counter); }
}  // namespace game
'''


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.root = self.folder.name

    def write(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return path

    def compile(self, relative, text, *flags):
        source = self.write(relative, text)
        obj = source + '.o'
        result = subprocess.run([COMPILER, '-std=c++20', '-O2', *flags, '-c', source, '-o', obj], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return obj


def readelf(option, path):
    return subprocess.run(['readelf', '-W', option, path], capture_output=True, text=True, check=True).stdout


class ElfReading(Folder):
    def test_symbols_and_relocations_are_readelfs(self):
        obj = self.compile('a.cpp', OBJECT_SOURCE, '-g')
        read = elf.ElfObject(obj)
        try:
            kinds = {'LOCAL': elf.STB_LOCAL, 'GLOBAL': 1, 'WEAK': 2}
            theirs = []
            for line in readelf('-s', obj).splitlines():
                m = re.match(r'\s*\d+: ([0-9a-f]+)\s+(\d+) (\w+)\s+(\w+)\s+\w+\s+(\w+)\s*(\S*)', line)
                if m and m.group(6) and m.group(3) != 'SECTION':  # readelf shows a section's by the section's name
                    theirs.append((m.group(6), int(m.group(1), 16), int(m.group(2)), kinds[m.group(4)],
                                   0 if m.group(5) == 'UND' else (int(m.group(5)) if m.group(5).isdigit() else None)))
            ours = [(s.name, s.value, s.size, s.binding, s.section if s.section >= 0 else None)
                    for s in read.symbols if s.name]
            self.assertEqual(sorted(ours, key=repr), sorted(theirs, key=repr))
            theirs = set()
            section = None
            for line in readelf('-r', obj).splitlines():
                m = re.match(r"Relocation section '\.rela?(\S+)'", line)
                if m:
                    section = m.group(1)
                    continue
                m = re.match(r'([0-9a-f]{16})\s+[0-9a-f]+\s+\S+\s+[0-9a-f]+\s+(\S+)', line)
                if m and section and not section.startswith('.debug'):
                    theirs.add((section, int(m.group(1), 16), m.group(2)))
            ours = set()
            for relocations, target in read.relocation_sections():
                if target.name.startswith('.debug'):
                    continue
                for number, offset in read.relocated_symbols(relocations):
                    symbol = read.symbols[number]
                    name = symbol.name or read.sections[symbol.section].name
                    ours.add((target.name, offset, name))
            self.assertEqual(ours, theirs)
            self.assertTrue(any(name == '_ZN4game9elsewhereEi' for _, _, name in ours), 'the calls are read')
        finally:
            read.close()

    def test_an_object_of_more_sections_than_its_header_counts_is_read(self):
        # Past 0xFF00 sections the count, the names' section and a symbol's section are in
        # the extended fields, as an object of many functions in sections of their own has them.
        count = 0xFF40
        text = ''.join(f'.section .text.f{i},"ax",@progbits\n.globl f{i}\nf{i}:\nret\n' for i in range(count))
        source = self.write('many.s', text + '.text\ncall f65300\n')
        obj = source + '.o'
        subprocess.run([COMPILER, '-c', source, '-o', obj], check=True)
        read = elf.ElfObject(obj)
        try:
            self.assertGreater(len(read.sections), count)
            last = next(s for s in read.symbols if s.name == 'f65300')
            self.assertEqual(read.sections[last.section].name, '.text.f65300')
            called = {read.symbols[n].name for r, t in read.relocation_sections() if t.name == '.text'
                      for n, _ in read.relocated_symbols(r)}
            self.assertEqual(called, {'f65300'})
        finally:
            read.close()

    def test_what_is_not_an_object_is_refused_with_what_is_wrong(self):
        obj = self.compile('a.cpp', OBJECT_SOURCE)
        with open(obj, 'rb') as f:
            data = f.read()
        slim = self.compile('slim.cpp', OBJECT_SOURCE, '-flto', '-fno-fat-lto-objects')
        with open(slim, 'rb') as f:
            slim = f.read()
        shared = self.write('shared.cpp', OBJECT_SOURCE.replace('extern int32_t counter;', 'int32_t counter;') +
                            'namespace game { int32_t elsewhere(int32_t x) { return x; } }\n')
        subprocess.run([COMPILER, '-std=c++20', '-shared', '-fPIC', shared, '-o', shared + '.so'], check=True)
        with open(shared + '.so', 'rb') as f:
            shared = f.read()
        cases = [
            ('empty', b'', 'cannot be mapped'),
            ('text', b'not an object at all, but some words of text', 'not an ELF object'),
            ('bitcode', b'BC\xc0\xde' + data[4:], 'not an ELF object but LLVM bitcode, as a link-time build'),
            ('32-bit', b'\x7fELF\x01\x01' + data[6:], 'not a 64-bit little-endian'),
            ('a shared library', shared, 'an ELF file of type 3, not a relocatable object'),
            ('a link-time build\'s intermediate code alone', slim, r'a link-time build, .*\.gnu\.lto_\* sections'),
            ('truncated', data[:200], 'outside the file'),
            ('headers past the end', data[:0x28] + (len(data) + 64).to_bytes(8, 'little') + data[0x30:],
             'outside the file'),
        ]
        for name, content, fault in cases:
            with self.subTest(name):
                path = self.write(name + '.o', '')
                with open(path, 'wb') as f:
                    f.write(content)
                with self.assertRaisesRegex(elf.ElfError, f'^{re.escape(path)}: .*{fault}.*the object check cannot '
                                                          'read it'):
                    read = elf.ElfObject(path)
                    list(read.relocation_sections())
                    read.close()

    def test_an_object_of_a_link_time_build_with_its_code_is_read(self):
        obj = self.compile('fat.cpp', OBJECT_SOURCE, '-flto', '-ffat-lto-objects')
        read = elf.ElfObject(obj)
        try:
            called = {read.symbols[n].name for r, t in read.relocation_sections() if t.name.startswith('.text')
                      for n, _ in read.relocated_symbols(r)}
            self.assertIn('_ZN4game9elsewhereEi', called)
        finally:
            read.close()


class PreprocessedReading(Folder):
    def findings(self, files, unit='guest/alpha/src/a.cpp', exempt=lambda file: False):
        for relative, text in files.items():
            self.write(relative, text)
        result = subprocess.run([COMPILER, '-std=c++20', '-E', *(f'-I{i}' for i in INCLUDES),
                                 os.path.join(self.root, unit)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return [(os.path.relpath(f.file, self.root), f.line, f.rule) for f in
                preprocessed.findings_in(result.stdout, self.root, exempt)]

    def test_each_binding_to_a_linker_symbol_is_found_however_made(self):
        paste = '#define CAT_(a, b) a##b\n#define CAT(a, b) CAT_(a, b)\n#define TEXT(x) #x\n'
        cases = [
            ('an asm label', 'int f() asm("_ZN4game1gEv");\n'),
            ('an asm statement, pasted', 'void f() { CAT(__as, m__)("nop"); }\n'),
            ('weakref, pasted', 'static int f() __attribute__((CAT(weak, ref)("x" "y")));\n'),
            ('alias in the standard spelling', '[[gnu::alias("x")]] int f();\n'),
            ('ifunc after another attribute', 'int f() __attribute__((used, ifunc("r")));\n'),
            ('a mangled name, pasted', 'extern "C" int CAT(_ZN4game, 1gEv)();\n'),
            ('the weak pragma, by the operator', '_Pragma(TEXT(weak f))\nint f();\n'),
        ]
        for name, code in cases:
            with self.subTest(name):
                found = self.findings({'guest/alpha/src/a.cpp': paste + code})
                self.assertEqual(found, [('guest/alpha/src/a.cpp', 4, preprocessed.BINDS)])

    def test_the_same_words_elsewhere_are_no_binding(self):
        code = ('const char* kText = "weakref asm _ZN4game";\nint alias = 1;\nint symver(int x) { return x; }\n'
                'int ifunc = symver(1\'000);\nstruct asmlike { int weakref; };\n'
                '__attribute__((used)) int f() { return alias; }\n')
        self.assertEqual(self.findings({'guest/alpha/src/a.cpp': code}), [])

    def test_the_tests_and_the_system_headers_are_not_read(self):
        files = {'guest/alpha/tests/a_test.cpp': '#include <cstdio>\nint f() asm("g");\n'}
        self.assertEqual(self.findings(files, unit='guest/alpha/tests/a_test.cpp'), [])

    def test_the_marks_are_silenced_only_around_a_registration(self):
        registration = ('#include "recomp/guest_declaration.h"\nnamespace game {\n'
                        'inline constexpr guest::SectionNumber kSection{0};\n'
                        'int32_t run(guest::Rdram, int32_t a) { return a; }\n'
                        'GUEST_FUNCTION(kSection, 0x80001000, run)\n}\n')
        quiet = '_Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \\"-Wdeprecated-declarations\\"")'
        cases = [
            ('a registration', '', []),
            ('a pragma', '#pragma GCC diagnostic ignored "-Wdeprecated-declarations"\n',
             [('guest/alpha/src/a.cpp', 7, preprocessed.SILENCES)]),
            ('a warning in place of the error', '#pragma GCC diagnostic warning "-Wdeprecated-declarations"\n',
             [('guest/alpha/src/a.cpp', 7, preprocessed.SILENCES)]),
            ('a group around a call, made by pasting',
             '#define CAT_(a, b) a##b\n#define CAT(a, b) CAT_(a, b)\n'
             f'#define QUIET(x) {quiet.replace("_Pragma", "CAT(_Pra, gma)")} x _Pragma("GCC diagnostic pop")\n'
             'int32_t other(guest::Rdram r) { QUIET(return game::run(r, 1);) }\n',
             [('guest/alpha/src/a.cpp', 10, preprocessed.SILENCES)]),
        ]
        for name, code, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.findings({'guest/alpha/src/a.cpp': registration + code}), expected)

    def test_the_one_place_that_calls_a_body_may_silence_its_mark(self):
        header = ('#pragma GCC diagnostic push\n#pragma GCC diagnostic ignored "-Wdeprecated-declarations"\n'
                  'inline int f() { return 1; }\n#pragma GCC diagnostic pop\n')
        files = {'guest/alpha/include/alpha/place.h': header,
                 'guest/alpha/src/a.cpp': '#include "../include/alpha/place.h"\n'}
        self.assertEqual(self.findings(files), [('guest/alpha/include/alpha/place.h', 1, preprocessed.SILENCES)])
        self.assertEqual(self.findings(files, exempt=lambda file: file.endswith('place.h')), [])

    def test_a_line_marker_that_names_another_file_is_found(self):
        code = 'int f();\n# 1 "hidden.h" 3\nint g();\n#line 20\nint h();\n'
        self.assertEqual(self.findings({'guest/alpha/src/a.cpp': code}),
                         [('guest/alpha/src/a.cpp', 2, preprocessed.HIDES)])


REGISTERED = '''
#include "recomp/guest_declaration.h"
namespace guest {
inline constexpr SectionNumber kSection{0};
}
namespace game {
int32_t add(guest::Rdram, int32_t a, int32_t b) { return a + b; }
GUEST_FUNCTION(guest::kSection, 0x80001000, add)
}
int32_t os_native(guest::Rdram, int32_t a) { return a * 5; }
GUEST_NATIVE(guest::kSection, 0x80001100, os_native)
'''
CALLER = '''
#include <cstdint>
namespace game {
int32_t add(unsigned char*, int32_t, int32_t);
int32_t add(unsigned char*, int32_t a) { return a + 4; }  // another function, of the same name
int32_t direct(unsigned char* r) { return add(r, 1, 2); }
int32_t the_other_one(unsigned char* r, int32_t a) { return add(r, a); }
}
int32_t os_native(unsigned char*, int32_t);
int32_t (*const kNative)(unsigned char*, int32_t) = &os_native;
int32_t through_a_constant(unsigned char* r) { return kNative(r, 2); }
'''


# A file that is not the registration of game::add: a prototype of its own, the entry of
# game::add instantiated in a table of addresses, and the rows of every registration read.
STRAY = '''
#include "recomp/guest_declaration.h"
namespace game {
int32_t add(guest::Rdram, int32_t a, int32_t b);
}
recomp_func_t* kEntries[] = {&guest::entry<&game::add>};
void by_entry(unsigned char* r, recomp_context* ctx) { kEntries[0](r, ctx); }
void by_row(unsigned char* r, recomp_context* ctx) { guest::declared_functions().front().function(r, ctx); }
'''
HOST_FORMS = ('host\tcall\tsection\taddress\towner\tdeclared\n'
              'game::add\tadd\t0\t0x80001000\talpha\tcallee.cpp:8\n'
              'os_native\tos_native\t0\t0x80001100\talpha\tcallee.cpp:11\n')


class Checking(Folder):
    def scans(self, *flags):
        includes = [f'-I{i}' for i in INCLUDES]
        objects = [('callee.cpp', REGISTERED, includes), ('caller.cpp', CALLER, []), ('stray.cpp', STRAY, includes)]
        rows = check_guest_objects.read_rows(self.write('host_forms.tsv', HOST_FORMS))
        return rows, [summary.summarize(self.compile(name, text, *options, *flags), [os.path.join(self.root, name)])
                      for name, text, options in objects]

    def test_each_entry_names_its_host_form_and_the_reach_of_another_is_found(self):
        # Unoptimized (as the sanitizers' build compiles), the entry runs its function
        # through the instances of guest::abi::invoke_with and invoke, which are the
        # registration's own too.
        for flags in ((), ('-O0',)):
            with self.subTest(flags=flags):
                rows, (callee, caller, stray) = self.scans(*flags)
                host_forms = check_guest_objects.HostForms([callee, caller, stray], rows, self.root)
                self.assertEqual(sorted(host_forms.function.items()),
                                 [('_Z9os_nativePhi', 'os_native'), ('_ZN4game3addEPhii', 'game::add')],
                                 'the registered function and the native, not the other function of the name')
                faults = check_guest_objects.faults_in(caller, host_forms)
                self.assertEqual(sorted(f.symbol for f in faults), ['_Z9os_nativePhi', '_ZN4game3addEPhii'])
                self.assertEqual(check_guest_objects.faults_in(callee, host_forms), [],
                                 'the entries reach their own')

    def test_an_entry_outside_its_registration_and_the_registration_rows_are_faults(self):
        for flags in ((), ('-O0',)):
            with self.subTest(flags=flags):
                rows, (callee, caller, stray) = self.scans(*flags)
                self.assertTrue(any(e.startswith('_ZN5guest5entryI') for e in stray.entries), 'the entry is there')
                self.assertEqual(check_guest_objects.HostForms([stray, caller], rows, self.root).function, {},
                                 'an entry registers only in the file the table names')
                host_forms = check_guest_objects.HostForms([stray, callee, caller], rows, self.root)
                found = {(f.how, f.function) for f in check_guest_objects.faults_in(stray, host_forms)}
                self.assertEqual(found, {(check_guest_objects.HOST_FORM, 'game::add'),
                                         (check_guest_objects.ENTRY, 'game::add'),
                                         (check_guest_objects.ROWS, None)})
                # The same objects where the table says the stray file registers game::add.
                moved = check_guest_objects.read_rows(self.write('moved.tsv', HOST_FORMS.replace(
                    'callee.cpp:8', 'stray.cpp:6')))
                host_forms = check_guest_objects.HostForms([stray, callee, caller], moved, self.root)
                found = {(f.how, f.function) for f in check_guest_objects.faults_in(stray, host_forms)}
                self.assertEqual(found, {(check_guest_objects.ROWS, None)})
                self.assertEqual({f.function for f in check_guest_objects.faults_in(callee, host_forms)},
                                 {'game::add'}, 'the entry of the file the table does not name reaches it')
                # Where the table says the stray file binds game::add from an overlay's
                # records (no section, no address), its entry there is the registration.
                bound = check_guest_objects.read_rows(self.write('bound.tsv', HOST_FORMS.replace(
                    '0\t0x80001000\talpha\tcallee.cpp:8', '-\t-\talpha\tstray.cpp:6')))
                host_forms = check_guest_objects.HostForms([stray, callee, caller], bound, self.root)
                found = {(f.how, f.function) for f in check_guest_objects.faults_in(stray, host_forms)}
                self.assertEqual(found, {(check_guest_objects.ROWS, None)})
                # Where the table has no row for game::add, its entry registers it nowhere.
                rowless = check_guest_objects.read_rows(self.write('rowless.tsv', ''.join(
                    line for line in HOST_FORMS.splitlines(keepends=True) if not line.startswith('game::add'))))
                host_forms = check_guest_objects.HostForms([stray, callee, caller], rowless, self.root)
                for obj in (stray, callee):
                    self.assertIn((check_guest_objects.ENTRY, 'game::add'),
                                  {(f.how, f.function) for f in check_guest_objects.faults_in(obj, host_forms)})

    def test_a_function_no_object_registers_fails_the_check(self):
        rows, (callee, caller, _) = self.scans()
        host_forms = check_guest_objects.HostForms([callee, caller], rows, self.root)
        path = self.write('host_forms.tsv', 'host\tcall\tsection\taddress\towner\tdeclared\n'
                          'game::add\tadd\t0\t0x80001000\talpha\tcallee.cpp:9\n'
                          'game::gone\tgone\t0\t0x80001200\talpha\tcallee.cpp:12\n')
        rows = check_guest_objects.read_rows(path)
        with self.assertRaisesRegex(check_guest_objects.CheckError, 'callee.cpp:12: no object .* game::gone'):
            check_guest_objects.check_every_row_found(rows, {'alpha'}, host_forms)
        check_guest_objects.check_every_row_found(rows, {'beta'}, host_forms)


# The one place of guest code that calls a native's body by its host form: the header's
# inline function (HOST_FORM_PLACES), at its path, called from the native's place, a source
# of guest code at its own path (the stand-in of the pak device's); beside it in the header
# a function that calls another host form, which the place may not call. The native stands
# in for two routines, as the runtime's pak services do.
PLACE_HEADER_PATH = 'guest/system_library/include/system_library/sdk.h'
PLACE = 'guest/system_library/src/pak_device.cpp'
FOREIGN = 'guest/alpha/src/foreign.cpp'
NATIVES = 'runtime/natives.cpp'
PLACE_HEADER = '''#pragma once
#include <cstdint>
int32_t os_return_one_recomp(unsigned char*, int32_t);
namespace game {
int32_t add(unsigned char*, int32_t, int32_t);
}
namespace sdk {
inline int32_t os_return_one_recomp(unsigned char* rdram) { return ::os_return_one_recomp(rdram, 0); }
inline int32_t add_twice(unsigned char* rdram) { return 2 * game::add(rdram, 1, 2); }
}
'''
NATIVE = '''
#include "recomp/guest_declaration.h"
namespace guest {
inline constexpr SectionNumber kSection{0};
}
int32_t os_return_one_recomp(guest::Rdram, int32_t) { return 1; }
GUEST_NATIVE_AS(guest::kSection, 0x80001200, os_return_one_recomp, os_pak_repair)
GUEST_NATIVE_AS(guest::kSection, 0x80001300, os_return_one_recomp, os_pak_open)
'''
# Calls through the place, inlined where the compiler optimizes.
THROUGH_THE_PLACE = '''
#include "system_library/sdk.h"
int32_t through_the_place(unsigned char* rdram) { return sdk::os_return_one_recomp(rdram); }
'''
ANOTHER_IN_THE_PLACE = '''
#include "system_library/sdk.h"
int32_t with_another(unsigned char* rdram) { return sdk::add_twice(rdram); }
'''
# Calls of the native's body by a prototype of its own, and the body's address in a table.
PAST_THE_PLACE = {
    'a prototype of its own': '''
#include <cstdint>
int32_t os_return_one_recomp(unsigned char*, int32_t);
int32_t by_its_own_prototype(unsigned char* rdram) { return os_return_one_recomp(rdram, 0) + 1; }
''',
    'its address in a table': '''
#include <cstdint>
int32_t os_return_one_recomp(unsigned char*, int32_t);
int32_t (*const kBodies[])(unsigned char*, int32_t) = {&os_return_one_recomp};
int32_t by_a_table(unsigned char* rdram, int i) { return kBodies[i](rdram, 0); }
''',
}
BODY = '_Z20os_return_one_recompPhi'
PLACE_FORMS = HOST_FORMS + (f'os_return_one_recomp\tos_pak_repair\t0\t0x80001200\tvivezuzor\t{NATIVES}:7\n'
                            f'os_return_one_recomp\tos_pak_open\t0\t0x80001300\tvivezuzor\t{NATIVES}:8\n')


class OnePlace(Folder):
    """The one place that may call a native's body by its host form: the object compiled
    from the place's source alone, whichever file's function the compiler inlined there."""

    def objects(self, *flags):
        self.assertEqual(check_guest_objects.HOST_FORM_PLACES[PLACE_HEADER_PATH][0], 'os_return_one_recomp')
        self.write(PLACE_HEADER_PATH, PLACE_HEADER)
        includes = [f'-I{i}' for i in INCLUDES] + [f'-I{os.path.join(self.root, "guest/system_library/include")}']
        sources = [('callee.cpp', REGISTERED), (NATIVES, NATIVE)]
        registering = [summary.summarize(self.compile(name, text, *includes, *flags), [os.path.join(self.root, name)])
                       for name, text in sources]
        rows = check_guest_objects.read_rows(self.write('host_forms.tsv', PLACE_FORMS))
        callers = {'os_return_one_recomp': os.path.join(self.root, PLACE)}

        def faults(name, text):
            obj = summary.summarize(self.compile(name, text, *includes, *flags), [os.path.join(self.root, name)])
            host_forms = check_guest_objects.HostForms(registering + [obj], rows, self.root, callers)
            self.assertEqual(host_forms.function[BODY], 'os_return_one_recomp')
            return {f.symbol for f in check_guest_objects.faults_in(obj, host_forms)}
        return faults

    def test_only_the_places_object_calls_the_body_by_its_host_form(self):
        for flags in (('-g',), ('-O0', '-g1')):
            with self.subTest(flags=flags):
                faults = self.objects(*flags)
                self.assertEqual(faults(PLACE, THROUGH_THE_PLACE), set(), 'the place, inlined or not')
                self.assertEqual(faults(PLACE, ANOTHER_IN_THE_PLACE), {'_ZN4game3addEPhii'},
                                 'another host form, in the place')
                self.assertEqual(faults(FOREIGN, THROUGH_THE_PLACE), {BODY}, 'the header\'s function elsewhere')
                for name, text in PAST_THE_PLACE.items():
                    with self.subTest(name):
                        self.assertEqual(faults(FOREIGN, text), {BODY})


# Debian 12's default compile flags for a package whose tree is {tree} (dpkg-buildflags'
# CXXFLAGS, then its CPPFLAGS, as a package's build hands them to CMake).
DEBIAN_FLAGS = ('-g', '-O2', '-ffile-prefix-map={tree}=.', '-fstack-protector-strong', '-Wformat',
                '-Werror=format-security', '-Wdate-time', '-D_FORTIFY_SOURCE=2')
# A source of a unit beside the place that calls nothing.
BESIDE = ('guest/system_library/src/beside.cpp', '#include <cstdint>\nint32_t beside(int32_t x) { return x + 1; }\n')


class ThePlaceByTheBuildsRecords(Folder):
    """The scans and the check as the build runs them, on the build's compile commands: the
    place is the object the build compiled from the place's source alone, whatever the
    object's debugging information says of its files (what compiler flags wrote there, or
    a compiler cache that brought the object from another checkout)."""

    def compile_in(self, tree, relative, flags):
        """Compiles a file of `tree` in its build folder as the build does (absolute paths):
        the compile command and the object."""
        source = os.path.join(tree, relative)
        obj = os.path.join(tree, 'build', relative.replace('/', '_') + '.o')
        arguments = [COMPILER, '-std=c++20', '-O2', '-g', *(f'-I{i}' for i in INCLUDES),
                     f'-I{os.path.join(tree, "guest/system_library/include")}', f'-I{os.path.join(tree, "out")}',
                     *(f.format(tree=tree, file=source) for f in flags), '-o', obj, '-c', source]
        os.makedirs(os.path.dirname(obj), exist_ok=True)
        result = subprocess.run(arguments, cwd=os.path.join(tree, 'build'), capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return {'directory': os.path.join(tree, 'build'), 'file': source, 'arguments': arguments}, obj

    def lay_out(self, tree, files):
        for relative, text in files.items():
            self.write(os.path.relpath(os.path.join(tree, relative), self.root), text)

    def check(self, relative, text, flags=(), elsewhere=False, unit_with=None):
        """Builds the natives, and the file `relative` (of `text`, compiled with `flags`, in
        another checkout where `elsewhere`, in one unit before `unit_with` where given) as
        the guest library of its folder; then the scans and the check: the check's errors."""
        tree = os.path.join(self.root, 'tree')
        files = {PLACE_HEADER_PATH: PLACE_HEADER, 'callee.cpp': REGISTERED, NATIVES: NATIVE, relative: text,
                 'out/unit/system_library.h': '#pragma once\n'}
        if unit_with:
            files[unit_with[0]] = unit_with[1]
            files['build/unity_0_cxx.cxx'] = ''.join(f'#include "unit/system_library.h"\n#include "{tree}/{f}"\n'
                                                     for f in (relative, unit_with[0]))
            relative = 'build/unity_0_cxx.cxx'
        self.lay_out(tree, files)
        runtime = [self.compile_in(tree, name, ()) for name in ('callee.cpp', NATIVES)]
        entry, obj = self.compile_in(tree, relative, flags)
        if elsewhere:
            other = os.path.join(self.root, 'other')
            self.lay_out(other, files)
            shutil.copy(self.compile_in(other, relative, flags)[1], obj)
        commands = self.write('compile_commands.json', json.dumps([e for e, _ in runtime] + [entry]))
        owner = relative.split('/')[1] if relative.startswith('guest/') else 'system_library'
        scans = []
        for role, name, objects in (('runtime', 'vivezuzor', [o for _, o in runtime]), ('guest', owner, [obj])):
            listing = self.write(f'{name}.objects', '\n'.join(objects) + '\n')
            out = os.path.join(self.root, f'{name}.json')
            result = subprocess.run([sys.executable, os.path.join(HERE, 'scan_guest_objects.py'), '--role', role,
                                     '--owner', name, '--objects', listing, '--commands', commands, '--root', tree,
                                     '--out', out], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            scans.append(out)
        result = subprocess.run([sys.executable, os.path.join(HERE, 'check_guest_objects.py'),
                                 '--scans', self.write('scans.txt', '\n'.join(scans) + '\n'),
                                 '--host-forms', self.write('host_forms.tsv', PLACE_FORMS), '--root', tree,
                                 '--commands', commands, f'--host-form-caller=os_return_one_recomp={tree}/{PLACE}'],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode != 0, bool(result.stderr.strip()), result.stderr)
        return result.stderr.splitlines()

    def test_the_place_passes_whatever_its_object_says_of_its_files(self):
        cases = [
            ('as the build compiles it', ()),
            ('its paths mapped out of the tree', ('-ffile-prefix-map={tree}/=',)),
            ('with Debian\'s flags', DEBIAN_FLAGS),
        ]
        for name, flags in cases:
            with self.subTest(name):
                self.assertEqual(self.check(PLACE, THROUGH_THE_PLACE, flags), [])
        with self.subTest('compiled in another checkout'):
            self.assertEqual(self.check(PLACE, THROUGH_THE_PLACE, elsewhere=True), [])

    def test_any_other_object_is_refused_naming_its_source_and_the_body(self):
        body = r'the guest function os_return_one_recomp, the body of os_pak_repair \(0x80001200 in section 0, .*\), ' \
               r'os_pak_open \(0x80001300 in section 0, .*\) by its host form'
        in_a_unit = r'\(the place of the call, which the check lets be only in an object of its own: .*\) '
        cases = [
            ('a file that calls the header\'s function', FOREIGN, THROUGH_THE_PLACE, {}, '', body),
            ('a file whose line table names the header', FOREIGN, PAST_THE_PLACE['a prototype of its own'],
             {'flags': (f'-fdebug-prefix-map={{file}}={{tree}}/{PLACE_HEADER_PATH}',)}, '', body),
            ('a file compiled in another checkout', FOREIGN, THROUGH_THE_PLACE, {'elsewhere': True}, '', body),
            ('another host form in the place', PLACE, ANOTHER_IN_THE_PLACE, {}, '',
             r'the guest function add \(0x80001000 in section 0, declared at callee.cpp:8\) by its host form'),
            ('the place in one unit with another file', PLACE, THROUGH_THE_PLACE, {'unit_with': BESIDE}, in_a_unit,
             body),
        ]
        for name, relative, text, how, where, reached in cases:
            with self.subTest(name):
                errors = self.check(relative, text, **how)
                self.assertEqual(len(errors), 1, errors)
                self.assertRegex(errors[0], rf'^error: {re.escape(relative)} {where}reaches {reached}, in .*'
                                            r'\[reaches-a-host-form\]$')


class Scanning(Folder):
    def scan(self, obj, commands, out, owner='alpha'):
        listing = self.write('objects.txt', obj + '\n')
        return subprocess.run([sys.executable, os.path.join(HERE, 'scan_guest_objects.py'), '--role', 'guest',
                               '--owner', owner, '--objects', listing, '--commands', commands, '--root', self.root,
                               '--out', out], capture_output=True, text=True)

    def unit(self, opening):
        source = self.write('guest/alpha/src/a.cpp', 'int f() { return 1; }\n')
        self.write('out/unit/alpha.h', '#pragma once\n')
        unit = self.write('build/unity_0_cxx.cxx', f'{opening}\n#include "{source}"\n')
        obj = unit + '.o'
        arguments = [COMPILER, '-std=c++20', f'-I{self.root}/out', '-o', obj, '-c', unit]
        subprocess.run(arguments, check=True)
        commands = self.write('compile_commands.json', json.dumps(
            [{'directory': self.root, 'file': unit, 'arguments': arguments}]))
        return obj, commands

    def test_an_unchanged_object_keeps_its_record_and_a_changed_one_is_read_again(self):
        obj, commands = self.unit('#include "unit/alpha.h"')
        out = os.path.join(self.root, 'alpha.json')
        result = self.scan(obj, commands, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        # A compile that cannot run: an unchanged object is not preprocessed again...
        with open(commands, encoding='utf-8') as f:
            entries = json.load(f)
        entries[0]['arguments'][0] = os.path.join(self.root, 'no-such-compiler')
        with open(commands, 'w', encoding='utf-8') as f:
            json.dump(entries, f)
        result = self.scan(obj, commands, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        # ...and a changed one is.
        later = time.time() + 10
        os.utime(obj, (later, later))
        result = self.scan(obj, commands, out)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn('the preprocessor failed', result.stderr)

    def test_a_unit_that_does_not_open_with_its_owners_marks_is_refused(self):
        obj, commands = self.unit('#include <cstdint>')
        result = self.scan(obj, commands, os.path.join(self.root, 'alpha.json'))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn('does not open with the marks of alpha (#include "unit/alpha.h")', result.stderr)


if __name__ == '__main__':
    if len(sys.argv) > 1:
        COMPILER = sys.argv.pop(1)
    if shutil.which(COMPILER) is None and not os.path.exists(COMPILER):
        sys.exit(f'no compiler {COMPILER}')
    unittest.main()
