#!/usr/bin/env python3
"""Tests of make_guest_calls.py on small source trees of its own."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'make_guest_calls.py')

MAIN_SECTION = 'namespace guest {\nGUEST_SECTION(kMainSection, 0);\n}\n'
HEADER = '''#pragma once
#include "guest/function.h"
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
        files.setdefault('guest/common/include/guest/main_section.h', MAIN_SECTION)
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

    def header(self, owner='alpha'):
        with open(os.path.join(self.root, 'out', 'calls', owner + '.h'), encoding='utf-8') as f:
            return f.read()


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
        self.assertNotIn('commented_out', header)
        self.assertNotIn('helper', header)
        with open(os.path.join(out, 'guest_symbols.tsv'), encoding='utf-8') as f:
            rows = [line.split('\t') for line in f.read().splitlines()[1:]]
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

    def test_one_body_at_several_addresses_is_called_by_each_name(self):
        source = SOURCE + ('void alpha_noop(guest::Rdram, guest::VarArgs) {}\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001300, alpha_noop, alpha_start)\n'
                           'GUEST_NATIVE_AS(guest::kMainSection, 0x80001304, alpha_noop, alpha_stop)\n')
        tree = self.alpha(HEADER + 'void alpha_noop(guest::Rdram rdram, guest::VarArgs arguments);\n', source)
        result, _ = tree.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('Callee<decltype(&::alpha_noop)> alpha_start{"alpha_noop", 0, 0x80001300}', tree.header())
        self.assertIn('alpha_stop{"alpha_noop", 0, 0x80001304}', tree.header())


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
        ('an address it cannot read',
         {'guest/alpha/src/section_0/more.cpp':
          'namespace game {\nvoid other(guest::Rdram) {}\nGUEST_FUNCTION(guest::kMainSection, kNowhere, other)\n}\n'},
         'cannot read the section or address of other'),
    ]

    def test_each_fault_fails_with_its_location(self):
        for title, files, message in self.CASES:
            with self.subTest(title):
                tree = self.alpha(more=files)
                result, out = tree.run('alpha,beta')
                self.assertEqual(result.returncode, 1, title)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, 'calls', 'alpha.h')), 'nothing is written')


if __name__ == '__main__':
    unittest.main()
