#!/usr/bin/env python3
"""The include check on small source trees of its own: a tree whose includes run down
passes, and each kind of include against the order fails, naming the including file, the
included header and both layers or subsystems."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

LAYERS = [
    '.=', 'platform=.', 'vivezuzor/core=platform', 'guest/common=vivezuzor/core', 'zuvududezi=guest/common',
    'guest/game_data=guest/common', 'guest=guest/game_data,zuvududezi', 'frontend=guest'
]
ORDER = ['core_a', 'world_b', 'battle_c']
# The subsystems above each one that it calls (GUEST_CALLS).
CALLS = {'world_b': ['battle_c']}

# A tree whose every include runs downward.
CLEAN = {
    'guest/common/include/guest/memory.h': '#pragma once\n#include <cstdint>\n',
    'guest/game_data/include/game_data/player_record.h': '#pragma once\n#include "guest/memory.h"\n',
    'guest/game_data/include/game_data/camera.h': '#include "game_data/player_record.h"\n#include "data/game_data.h"\n',
    # The section binder reads the catalogues at their data names.
    'guest/common/src/section_binding.cpp': '#include "guest/memory.h"\n#include "data/core_a.h"\n',
    'guest/core_a/include/core_a/camera.h': '#include "game_data/camera.h"\n',
    'guest/core_a/src/camera.cpp': '#include "core_a/camera.h"\n#include "guest/memory.h"\n',
    'guest/world_b/include/world_b/room.h': '#include "core_a/camera.h"\n#include "zuvududezi/threads.h"\n',
    # An upward call goes through the generated typed call.
    'guest/world_b/src/room.cpp': '#include "world_b/room.h"\n#include "calls/battle_c.h"\n#include "data/battle_c.h"\n',
    'guest/battle_c/include/battle_c/battle.h': '#include "world_b/room.h"\n#include "core_a/camera.h"\n',
    'guest/battle_c/src/battle.cpp': '  #  include "battle_c/battle.h"\n',
    # The runtime start's natives are below every subsystem.
    'guest/core_a/src/boot.cpp': '#include "calls/vivezuzor.h"\n#include "calls/core_a.h"\n',
    # Tests are programs on top: they include what they test.
    'guest/core_a/tests/camera_test.cpp': '#include "battle_c/battle.h"\n#include "world_b_testing/room_fixture.h"\n',
    # Test aids stand beside their code: a subsystem's on its own headers and aids and
    # those below it, the toolkit's on the toolkit.
    'guest/core_a/tests/include/core_a_testing/fixture.h': '#include "core_a/camera.h"\n#include "guest/testing/writer.h"\n',
    'guest/world_b/tests/include/world_b_testing/room_fixture.h':
        '#include "world_b/room.h"\n#include "core_a_testing/fixture.h"\n#include "calls/core_a.h"\n',
    'guest/common/testing/include/guest/testing/writer.h': '#include "guest/memory.h"\n#include "data/core_a.h"\n',
    'zuvududezi/include/zuvududezi/threads.h': '#include "recomp/memory.h"\n#include <vector>\n',
    'frontend/src/main.cpp': '#include "battle_c/battle.h"\n#include "guest/memory.h"\n#include "calls/core_a.h"\n',
}


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as stream:
            stream.write(text)


class IncludeCheckTest(unittest.TestCase):

    def problems(self, changes, exceptions=(), order=ORDER):
        files = dict(CLEAN)
        files.update(changes)
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            return check_includes.check(root, LAYERS, order, list(exceptions), CALLS)

    def test_a_tree_whose_includes_run_down_passes(self):
        self.assertEqual(self.problems({}), [])

    def test_each_include_against_the_order_fails_with_its_message(self):
        cases = [
            ('an include up the order of the subsystems',
             {'guest/core_a/src/camera.cpp': '#include "world_b/room.h"\n'},
             'guest/core_a/src/camera.cpp (subsystem core_a, 1st in the order) includes world_b/room.h '
             '(subsystem world_b, 2nd in the order), which is not below it'),
            ('a public header of a subsystem including one above it',
             {'guest/world_b/include/world_b/room.h': '#include "battle_c/battle.h"\n'},
             'guest/world_b/include/world_b/room.h (subsystem world_b, 2nd in the order) includes '
             'battle_c/battle.h (subsystem battle_c, 3rd in the order), which is not below it'),
            ('an include of a higher subsystem\'s header',
             {'guest/core_a/src/camera.cpp': '#include "core_a/camera.h"\n#include "world_b/room.h"\n'},
             'includes world_b/room.h (subsystem world_b, 2nd in the order)'),
            ('the data layer including a subsystem',
             {'guest/game_data/include/game_data/camera.h': '#include "core_a/camera.h"\n'},
             'guest/game_data/include/game_data/camera.h (layer guest/game_data) includes core_a/camera.h '
             '(subsystem core_a, 1st in the order), which is not below it'),
            ('the data layer including the generated calls',
             {'guest/game_data/include/game_data/camera.h': '#include "calls/core_a.h"\n'},
             'guest/game_data/include/game_data/camera.h (layer guest/game_data) includes calls/core_a.h '
             '(the generated guest calls and data names), which is not below it'),
            ('the data layer including the generated data names',
             {'guest/game_data/include/game_data/camera.h': '#include "data/core_a.h"\n'},
             'guest/game_data/include/game_data/camera.h (layer guest/game_data) includes data/core_a.h '
             '(the generated guest calls and data names), which is not below it'),
            ('an upward typed call of a subsystem the caller does not call',
             {'guest/core_a/src/camera.cpp': '#include "calls/world_b.h"\n'},
             'guest/core_a/src/camera.cpp (subsystem core_a, 1st in the order) includes calls/world_b.h (the typed '
             'calls of subsystem world_b, 2nd in the order), which is above it and not among the subsystems it calls '
             '(GUEST_CALLS)'),
            ('an upward typed call in a public header',
             {'guest/world_b/include/world_b/room.h': '#include "calls/battle_c.h"\n'},
             'guest/world_b/include/world_b/room.h (subsystem world_b, 2nd in the order) includes calls/battle_c.h '
             '(the typed calls of subsystem battle_c, 3rd in the order), which is above it: only its own sources '
             '(src/) make the upward calls'),
            ('the typed calls of no subsystem',
             {'guest/world_b/src/room.cpp': '#include "calls/gone_d.h"\n'},
             'guest/world_b/src/room.cpp (subsystem world_b, 2nd in the order) includes calls/gone_d.h '
             '(the generated guest calls and data names), which names no guest subsystem'),
            ('a test aid including a subsystem above its own',
             {'guest/core_a/tests/include/core_a_testing/fixture.h': '#include "world_b/room.h"\n'},
             'guest/core_a/tests/include/core_a_testing/fixture.h (subsystem core_a, 1st in the order, a test aid) '
             'includes world_b/room.h (subsystem world_b, 2nd in the order), which is not below it'),
            ('a test aid including the test aid of a subsystem above its own',
             {'guest/core_a/tests/include/core_a_testing/fixture.h': '#include "world_b_testing/room_fixture.h"\n'},
             'guest/core_a/tests/include/core_a_testing/fixture.h (subsystem core_a, 1st in the order, a test aid) '
             'includes world_b_testing/room_fixture.h (subsystem world_b, 2nd in the order), which is not below it'),
            ('a test aid making an upward typed call',
             {'guest/core_a/tests/include/core_a_testing/fixture.h': '#include "calls/battle_c.h"\n'},
             'includes calls/battle_c.h (the typed calls of subsystem battle_c, 3rd in the order), which is above '
             'it and not among the subsystems it calls'),
            ('the toolkit\'s test aid including a subsystem',
             {'guest/common/testing/include/guest/testing/writer.h': '#include "core_a/camera.h"\n'},
             'guest/common/testing/include/guest/testing/writer.h (layer guest/common) includes core_a/camera.h '
             '(subsystem core_a, 1st in the order), which is not below it'),
            ('code including a subsystem\'s test aid',
             {'guest/battle_c/src/battle.cpp': '#include "core_a_testing/fixture.h"\n'},
             'guest/battle_c/src/battle.cpp includes core_a_testing/fixture.h, a test aid, which only tests and '
             'test aids include'),
            ('code including the toolkit\'s test aid',
             {'guest/core_a/src/camera.cpp': '#include "guest/testing/writer.h"\n'},
             'guest/core_a/src/camera.cpp includes guest/testing/writer.h, a test aid, which only tests and test '
             'aids include'),
            ('the toolkit including the data layer',
             {'guest/common/include/guest/memory.h': '#include "game_data/player_record.h"\n'},
             'guest/common/include/guest/memory.h (layer guest/common) includes game_data/player_record.h '
             '(layer guest/game_data), which is not below it'),
            ('a lower layer including the toolkit',
             {'zuvududezi/include/zuvududezi/threads.h': '#include "guest/memory.h"\n'},
             'zuvududezi/include/zuvududezi/threads.h (layer zuvududezi) includes guest/memory.h '
             '(layer guest/common), a guest header, which no layer below the guest code includes'),
            ('a lower layer including a subsystem header',
             {'zuvududezi/src/events.cpp': '#include "core_a/camera.h"\n'},
             'zuvududezi/src/events.cpp (layer zuvududezi) includes core_a/camera.h '
             '(subsystem core_a, 1st in the order), a guest header'),
            ('a lower layer including the data layer',
             {'vivezuzor/core/src/lookup.cpp': '#include "game_data/camera.h"\n'},
             'vivezuzor/core/src/lookup.cpp (layer vivezuzor/core) includes game_data/camera.h '
             '(layer guest/game_data), a guest header'),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                problems = self.problems(changes)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_an_exception_lets_its_includes_through_and_fails_once_it_lets_none(self):
        lower = {
            'zuvududezi/src/events.cpp': '#include "guest/memory.h"\n',
            'zuvududezi/src/controllers.cpp': '#include "guest/memory.h"\n#include "game_data/camera.h"\n',
        }
        self.assertEqual(len(self.problems(lower)), 3)
        self.assertEqual(
            self.problems(lower, ['zuvududezi/src/events.cpp:guest/memory.h', 'zuvududezi/src/controllers.cpp:*']),
            [])
        self.assertEqual(self.problems({}, ['zuvududezi/src/events.cpp:guest/memory.h']), [
            'the exception zuvududezi/src/events.cpp:guest/memory.h lets through no include that breaks the '
            'order: remove it'
        ])

    def test_a_subset_checks_the_files_of_its_components_alone(self):
        # A build of the lower layers alone configures no guest library, so it knows of no
        # upward calls: the guest files it does not build are not checked with none, and
        # their exceptions are not judged.
        lower = {'zuvududezi/src/events.cpp': '#include "guest/memory.h"\n'}
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, **lower})
            whole = check_includes.check(root, LAYERS, ORDER, [], {})
            self.assertEqual(len(whole), 2, whole)
            self.assertIn('guest/world_b/src/room.cpp (subsystem world_b, 2nd in the order) includes calls/battle_c.h', whole[0])
            subset = ['platform', 'vivezuzor/core', 'zuvududezi']
            unjudged = ['guest/core_a/src/camera.cpp:battle_c/*']
            self.assertEqual(check_includes.check(root, LAYERS, ORDER, unjudged, {}, subset), [
                'zuvududezi/src/events.cpp (layer zuvududezi) includes guest/memory.h (layer guest/common), a guest '
                'header, which no layer below the guest code includes'
            ])
            self.assertEqual(check_includes.check(root, LAYERS, ORDER, [], {}, ['platform', 'frontend']), [])

    def test_the_order_names_every_subsystem_once_it_exists(self):
        self.assertEqual(self.problems({}, order=['core_a', 'battle_c']), [
            'the guest subsystem world_b is not in the order of the guest subsystems (cmake/VeltLayers.cmake)',
            'guest/battle_c/include/battle_c/battle.h (subsystem battle_c, 2nd in the order) includes world_b/room.h '
            '(subsystem world_b), which is not below it',
            'guest/world_b/include/world_b/room.h (subsystem world_b) includes core_a/camera.h '
            '(subsystem core_a, 1st in the order), which is not below it',
            'guest/world_b/src/room.cpp (subsystem world_b) includes calls/battle_c.h (the typed calls of subsystem '
            'battle_c, 2nd in the order), which is not below it',
            'guest/world_b/tests/include/world_b_testing/room_fixture.h (subsystem world_b, a test aid) includes '
            'core_a_testing/fixture.h (subsystem core_a, 1st in the order), which is not below it',
            'guest/world_b/tests/include/world_b_testing/room_fixture.h (subsystem world_b, a test aid) includes '
            'calls/core_a.h (the typed calls of subsystem core_a, 1st in the order), which is not below it',
        ])
        self.assertIn('the order of the guest subsystems names gone_d, which is no guest subsystem',
                      self.problems({}, order=ORDER + ['gone_d']))

    def test_the_program_fails_with_the_problems_and_writes_its_stamp_only_on_a_pass(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            stamp = os.path.join(root, 'stamp')
            args = ['--root', root, '--layers', ';'.join(LAYERS), '--guest-order', ','.join(ORDER), '--guest-calls',
                    ';'.join(f'{s}={",".join(c)}' for s, c in CALLS.items()), '--stamp', stamp]
            self.assertEqual(check_includes.main(args), 0)
            self.assertTrue(os.path.exists(stamp))
            os.remove(stamp)
            write_tree(root, {'guest/core_a/src/camera.cpp': '#include "battle_c/battle.h"\n'})
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                self.assertEqual(check_includes.main(args), 1)
            self.assertIn('guest/core_a/src/camera.cpp (subsystem core_a, 1st in the order) includes battle_c/battle.h',
                          errors.getvalue())
            self.assertFalse(os.path.exists(stamp))


if __name__ == '__main__':
    unittest.main()
