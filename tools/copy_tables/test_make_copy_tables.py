#!/usr/bin/env python3
"""Tests of the copy-table generator on small address lists of its own, in the forms its
input uses; with COPY_TABLE_ADDRESS_LISTS naming the folder of the lists it reads, it also
checks that they give the kept data files exactly."""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import make_copy_tables as gen  # noqa: E402

LISTED = {'body': 'ListedFn', 'heading': 'A listed function', 'reader': 'address_lists', 'values': []}
TABLED = {'body': 'tabled_fn', 'heading': 'A tabled function', 'reader': 'table', 'values': ['Divisor']}

LIST_TEXT = """# About the rooms
Room overlays are sections 306 to 686, battle areas are sections 178 to 219.
# Unit 1.1: A listed function
**Copies.** The function is 1,024 bytes of guest code and exists in 6 copies in 4 overlays.
5 copies lie in room overlays and 1 in battle areas; sections 400 and 401 carry two copies each.
- at 0x80240100 (2 copies): sections 400, 402.
- one copy each: section 401 at 0x80240200 and at 0x80240300; section 400 at 0x80240180.
- battle areas: section 190 at 0x80218040.
"""

TABLE_TEXT = """# Unit 1.2: A tabled function
It is room-overlay code: each of 3 room overlays carries its own copy.

| Room | Guest address | Divisor | Called by |
|---|---|---|---|
| abc_01 | 0x80240010 | 0x80241000 | `Root` |
| abc_02 | 0x80240020 | 0x80242000 | `Root` |
| abc_03 | 0x80240030 | 0x80243000 | `Root` |

# Unit 1.3: Rooms and sections
| Room | Guest section | Guest address |
|---|---|---|
| abc_01 | 500 | 0x80240400 |
| abc_02 | 501 | 0x80240400 |
| abc_03 | 502 | 0x80240400 |
"""

SECTIONED = {'body': 'sectioned_fn', 'heading': 'A sectioned function', 'reader': 'section_lists', 'values': [],
             'from_address': [('helper', -0x70)]}

SECTION_TEXT = (
    '# Unit 1.4: A sectioned function\n'
    'The function exists as 7 copies of the same code, each 112 bytes of guest code: one in battle-area section 179 '
    'and 6 in 3 room sections, two of which hold two or four copies. Copies by section index (guest addresses): '
    '179: 0x80218B80; 308: 0x80240070, 0x80240100; 347: 0x80240200; 349: 0x80240300, 0x80240400, 0x80240500.\n')

STASHED = {'body': 'stashed_fn', 'heading': 'A stashed function', 'reader': 'table', 'address': 'function',
           'values': ['Stash word']}

STASH_TEXT = """# Unit 1.5: A stashed function
A function that 3 room overlays carry, 6 copies in all: 1 rooms carry one copy, one rooms carry two and one rooms carry three.

| Section | Function | Stash word |
|---|---|---|
| 400 | 0x80240010 | 0x80241000 |
| 401 | 0x80240020 | 0x80242000 |
| 401 | 0x80240120 | 0x80242004 |
| 402 | 0x80240030 | 0x80243000 |
| 402 | 0x80240130 | 0x80243004 |
| 402 | 0x80240230 | 0x80243008 |
"""

ITEMIZED = {'body': 'itemized_fn', 'heading': 'An itemized function', 'reader': 'section_items', 'values': []}

ITEM_TEXT = """# Unit 1.6: An itemized function
**Copies.** The function is 1,344 bytes of guest code and exists in 2 copies, in two room overlays.
- section 411 at 0x80242858 (jump table at 0x8024df80);
- section 442 at 0x80240e20 (jump table at 0x80242220).
"""

PLACED = [{'body': 'TableFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': []},
          {'body': 'ListFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': ['list'],
           'section_values': r'sections? (\d+(?: and \d+)*): from (0x[0-9A-Fa-f]+)'},
          {'body': 'prose_fn', 'heading': 'Placed functions', 'reader': 'placements', 'values': []},
          {'body': 'BarFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': []},
          {'body': 'TwoValueFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': ['d1', 'd2'],
           'section_values': r'section (\d+): D1 at (0x[0-9A-Fa-f]+), D2 at (0x[0-9A-Fa-f]+)'},
          {'body': 'TwoRowFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': ['next'],
           'bracketed': True},
          {'body': 'EachCopyFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': ['word'],
           'copy_values': r'(\d+) at (0x[0-9A-Fa-f]+) uses (0x[0-9A-Fa-f]+)'},
          {'body': 'ListedOnFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': []},
          {'body': 'RemarkFn', 'heading': 'Placed functions', 'reader': 'placements', 'values': []}]

PLACED_TEXT = """# Unit 1.7: Placed functions
- Lists: four words of the room (section 320: from 0x802449B0; sections 316 and 317: from 0x80242930).
- Constants: section 593: D1 at 0x80242000, D2 at 0x80242008.

| Function | Returns 2 when | Placed in sections |
|---|---|---|
| `TableFn` | y < 0 | 556 at 0x80240910, 557 at 0x80240770 |
| `ListFn` | see below | 316 at 0x80240960, 317 at 0x80240960, 320 at 0x80241390 |
| `BarFn` | flags \\|= 0x04 | 505 at 0x80240384 |
| `TwoValueFn` | reads two doubles | 593 at 0x802404EC |
| `EachCopyFn` | per copy: section 446 at 0x80240BB8 uses 0x80241C2C; 446 at 0x80240C34 uses 0x80241C30 | 446 at 0x80240BB8, 446 at 0x80240C34 |

- `prose_fn`: a callback. Placed in sections 253 and 258 at 0x802A123C.
- `RemarkFn`: a spawner. Placed in section 230 (a move overlay) at 0x802A1000.

| name | what it does | placements (section at guest address) |
|---|---|---|
| `ListedOnFn` | spawns sixteen | battle areas: 180 at 0x80219C38; 209 at 0x80219DA8, 0x8021A0C8 and 0x8021A3E8; 212 at 0x802188B8 (size: 32, 0x20 bytes) |

| registering function | placed in sections (the next function in brackets) | what it registers |
|---|---|---|
| `TwoRowFn` | 632, 633 at 0x802400EC (next 0x80240128); 637 at 0x8024011C (next 0x80240158) | one thing |
| `TwoRowFn` | 642 at 0x802413D0 (next 0x8024140C) | another |
"""

BRACKETED = {'body': 'SetWordFn', 'heading': 'Bracketed values', 'reader': 'placements', 'values': ['room word'],
             'bracketed': True, 'counted': True}

BRACKET_TEXT = """# Unit 1.8: Bracketed values
1. `SetWordFn` (one integer argument). Stores it in the placement's room word.
   Placed in sections (room word in brackets): 308 at 0x80245488 (0x80258404), 439 at 0x8024051C (0x80241438), 439 at 0x80240548 (0x8024143C), 446 at 0x80240C08 (0x80241C2C), 446 at 0x80240C84 (0x80241C30), 450 at 0x80245718 (0x8024DCCC), 450 at 0x80245794 (0x8024DCD0). Rooms 439, 446 and 450 carry two copies, each with its own word.

| name | effect | placements (section at guest address) |
|---|---|---|
| `TableFn` | reads its table | 451 at 0x802424CC (table at 0x80245EEC), 314 at 0x80240A30 (table 0x80242B7C); 422 at 0x80241BEC (0x80242AD0) and at 0x80241CA0 (0x80242ADC) |
| `ColonFn` | frees what its word holds | 189 at 0x80218A98: 0x80224D80, at 0x80218B08: 0x80224D90; 349 at 0x80240B20: 0x8025B2A8 |
"""


COLUMNED = [{'body': 'OuterFn', 'heading': 'Columned values', 'reader': 'placements', 'values': ['helper', 'k'],
             'columns': ['`inner_fn` at', 'K at']},
            {'body': 'inner_fn', 'heading': 'Columned values', 'reader': 'placements', 'values': ['k'],
             'columns': ['K at']},
            {'body': 'TwiceFn', 'heading': 'Columned values', 'reader': 'placements', 'values': []}]

COLUMN_TEXT = """# Unit 1.9: Columned values
| room section | `OuterFn` at | `inner_fn` at | K at |
|---|---|---|---|
| 526 | 0x80240738 | 0x802406DC | 0x80247A20 |
| 533 | 0x802401CC | 0x80240170 | 0x802433B0 |

| name | calls | placements (section at guest address) |
|---|---|---|
| `TwiceFn` | one | 541 at 0x80240000, 547 at 0x80240000 and 0x80240070 |
"""


STATICS = {'body': 'StaticsFn', 'heading': 'Statics by section', 'reader': 'placements', 'values': ['state', 'timer'],
           'section_rows': ['state', 'hold or pause timer']}

STATICS_TEXT = """# Unit 1.10: Statics by section
| role | width | section 450 | section 449 |
|---|---|---|---|
| state (0 fade in, 1 hold) | word | 0x8024DA90 | 0x80243250 |
| caption alpha | word | 0x8024DA94 | 0x80243254 |
| hold or pause timer, frames | word | 0x8024F570 | 0x80243380 |

`StaticsFn`(a0 = a table): no result. Placed in sections: 450 at 0x802449F0 (`StaticsFn`), 449 at 0x80240BD0 (`OtherName`).

Placements:
- `ItemFn`: 540 at 0x80241168, 586 at 0x80242EF8.
- `OtherFn` (section at guest address: counter word): 437 at 0x802438D0: 0x802523B4.

`StepFn` (argument: a variable to store into):
1. p = `find_it`(-4).
2. `store_it` the variable := p.

Placed in sections: 312 at 0x802430B4.

`SingleFn`: the same. Placed in section 631 at 0x80240000.
"""


PRESENT = [{'body': name, 'heading': 'Present functions', 'reader': 'present_lists', 'values': [],
            'size_pattern': size} for name, size in (('hook_fn', r'each hook (\d+) bytes'),
                                                     ('ReadFn', r'each reader (\d+)'))]

PRESENT_TEXT = """# Unit 1.8: Present functions
Guest code sizes: each hook 52 bytes, each reader 44.

`hook_fn`, present in 2 overlays: 656 0x80240E84; 519 0x80240730.

`ReadFn`, present in 3 copies, all in battle-area sections: 211 0x802187C8; 182 0x802182A8; 211 0x80218458.

`OneFn`, present in 1 copy: 585 0x802403B0 (the same room also carries `ReadFn`).

| Shape | Function | Differing constant | Copies |
|---|---|---|---|
| hook | `hook_fn` | mask 0xA0000 | 2 |
| reader | `ReadFn` | s16 at 0x800DC1EC | 3 |
"""


ROOTED = {'body': 'RootFn', 'heading': 'A behaviour root', 'reader': 'callee_columns',
          'values': ['table at', 'name given to the trap'], 'cells': {'name given to the trap': 'quoted_text'},
          'callees': ['check_fn', 'start_fn'],
          'own_counts': [(r'Each of the (\w+) rooms carries its own copy',
                          lambda m: [('kCopies', 0, 0, gen.count_word(m[1]))])]}

ROOT_TEXT = """# Unit 1.9: A behaviour root
Each of the two rooms carries its own copy of the root.

| room | guest section | guest address | table at | name given to the trap |
|---|---|---|---|---|
| abc_01 | 500 | 0x80240100 | 0x80241000 | "abc_01_RootFn" |
| abc_02 | 501 | 0x80240200 | 0x80242000 | "abc_02_RootFn" |

| state | handler | abc_02 | abc_01 |
|---|---|---|---|
| 0 | `start_fn` | 0x80240020 | 0x80240010 |
| check | `check_fn` | 0x80240060 | 0x80240050 |
| 1 | `other_fn` | 0x80240070 | 0x80240080 |
"""

CALLEE = {'body': 'callee_fn', 'heading': 'A callee', 'reader': 'table', 'values': [],
          'own_counts': [(r'(\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
SECTIONED_ROOT = {'body': 'SectionRootFn', 'heading': 'A root of sections', 'reader': 'table', 'address': 'function',
                  'values': [], 'caller': 'SectionRootFn', 'callees': ['callee_fn'],
                  'own_counts': [(r'(\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]}

CALLEE_TEXT = """# Unit 3.1: A callee
3 copies.

| room | section | guest address | called by |
|---|---|---|---|
| abc_01 | 500 | 0x80240100 | `SectionRootFn` |
| abc_02 | 501 | 0x80240200 | `OtherRootFn` |
| abc_02 | 501 | 0x80240300 | `OtherRootFn`, `SectionRootFn` |
# Unit 3.2: A root of sections
2 copies.

| room | section | function |
|---|---|---|
| abc_01 | 500 | 0x80241000 |
| abc_02 | 501 | 0x80242000 |
"""

HANDLED = {'body': 'handled_fn', 'heading': 'Shared handler', 'reader': 'root_columns', 'column': 'Handler at',
           'roots': [('First root', 'first'), ('Second root', 'second')], 'values': ['Factor at'],
           'own_counts': [(r'(\w+) rooms carry the first root', lambda m: [('kSections', 0, 0, gen.count_word(m[1]))]),
                          (r'each with two copies', lambda m: [('kSectionsHolding', 2, 0, 1)])]}

HANDLED_TEXT = """# Unit 4.1: Shared handler
| Room | Behaviour | Factor at |
|---|---|---|
| abc_01 | first | 0x80245000 |
| abc_02 | first | 0x80246000 |
| abc_02 | second | 0x80246100 |
# Unit 4.2: First root
Two rooms carry the first root.

| Root name | Room | Root at | Handler at |
|---|---|---|---|
| `abc_01_Root` | abc_01 | 0x80240100 | 0x80240010 |
| `abc_02_Root` | abc_02 | 0x80240200 | 0x80240020 |
# Unit 4.3: Second root
Room abc_02, each with two copies.

| Root name | Room | Root at | Handler at |
|---|---|---|---|
| `abc_02_Other` | abc_02 | 0x80240300 | 0x80240030 |
# Unit 4.4: Rooms
| Room | Section |
|---|---|
| abc_01 | 500 |
| abc_02 | 501 |
"""

ROWED = [{'body': name, 'heading': 'Functions by room', 'reader': 'function_rows', 'values': values,
          'own_counts': [(r'(\w+) rooms carry them', lambda m: [('kSections', 0, 0, gen.count_word(m[1]))])]}
         for name, values in (('step_fn', []), ('RowRoot', ['step_fn']))]

ROWED_TEXT = """# Unit 4.5: Functions by room
Two rooms carry them.

| function | abc_01 | abc_02 |
|---|---|---|
| `RowRoot` (root) | 0x80240900 | 0x80241900 |
| `step_fn` (state 13) | 0x80240100 | 0x80241100 |
# Unit 4.6: Rooms
| Room | Section |
|---|---|
| abc_01 | 500 |
| abc_02 | 501 |
"""

def run(texts, families):
    saved = gen.FAMILIES
    gen.FAMILIES = families
    try:
        return gen.generate(texts)
    finally:
        gen.FAMILIES = saved


class Generator(unittest.TestCase):
    def test_lists_give_each_copy_and_every_count(self):
        files, _ = run([LIST_TEXT], [LISTED])
        text = files['ListedFn.inc']
        rows = [line for line in text.splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(190, 0x80218040)', 'COPY_ROW(400, 0x80240100)', 'COPY_ROW(400, 0x80240180)',
                                'COPY_ROW(401, 0x80240200)', 'COPY_ROW(401, 0x80240300)',
                                'COPY_ROW(402, 0x80240100)'])
        self.assertIn('COPY_SIZE(1024)', text)
        counts = [line for line in text.splitlines() if line.startswith('COPY_COUNT')]
        self.assertEqual(counts, [
            'COPY_COUNT(kCopies, 0, 0, 6, "6 copies")',
            'COPY_COUNT(kSections, 0, 0, 4, "4 sections hold a copy")',
            'COPY_COUNT(kInSections, 306, 686, 5, "5 copies in sections 306 to 686")',
            'COPY_COUNT(kInSections, 178, 219, 1, "1 copy in sections 178 to 219")',
            'COPY_COUNT(kInSection, 400, 0, 2, "section 400 holds 2 copies")',
            'COPY_COUNT(kInSection, 401, 0, 2, "section 401 holds 2 copies")',
            'COPY_COUNT(kAtAddress, 0x80240100, 0, 2, "2 copies at 0x80240100")',
        ])

    def test_count_sentences_give_their_counts(self):
        cases = [
            ('43 room overlays carry, 47 copies in all: sections 307 and 451 hold two copies each and section 437 '
             'holds three.',
             [('kSections', 0, 0, 43), ('kCopies', 0, 0, 47), ('kInSection', 307, 0, 2), ('kInSection', 451, 0, 2),
              ('kInSection', 437, 0, 3), ('kSectionsHolding', 2, 0, 3), ('kSectionsHolding', 4, 0, 0)]),
            ('27 room overlays carry it, one copy each.', [('kCopies', 0, 0, 27), ('kSections', 0, 0, 27)]),
            ('- Copies: 27, one row each, with the guest section.', [('kCopies', 0, 0, 27)]),
            ('Two room overlays carry a copy; both behave alike.', [('kCopies', 0, 0, 2), ('kSections', 0, 0, 2)]),
            ('Two room overlays carry it, each with its own global and value.',
             [('kCopies', 0, 0, 2), ('kSections', 0, 0, 2)]),
            ('The three room overlays hold the same guest routine at the same guest address.',
             [('kCopies', 0, 0, 3), ('kSections', 0, 0, 3)]),
            ('Twenty-six room overlays carry a copy; section 307 (mac_00) carries two.',
             [('kSections', 0, 0, 26), ('kCopies', 0, 0, 27), ('kInSection', 307, 0, 2),
              ('kSectionsHolding', 2, 0, 1)]),
            ('The function is linked into 27 battle-area overlays, 79 copies in all; one overlay holds up to ten of '
             'them.',
             [('kSections', 0, 0, 27), ('kCopies', 0, 0, 79), ('kSectionsHolding', 10, 0, 1),
              ('kSectionsHolding', 11, 0, 0)]),
            ('The function is carried by 36 room overlays (37 copies; section 308 holds two, one for each root).',
             [('kSections', 0, 0, 36), ('kCopies', 0, 0, 37), ('kInSection', 308, 0, 2),
              ('kSectionsHolding', 2, 0, 1)]),
            ('Fifteen room overlays and five battle-area overlays carry the function, 25 times in all, two of them',
             [('kSections', 0, 0, 20), ('kCopies', 0, 0, 25)]),
            ('78 identical copies stand in 72 room overlays, and each copy is called directly',
             [('kCopies', 0, 0, 78), ('kSections', 0, 0, 72)]),
            ('Fifty room overlays carry the function, three of them more than once (54 copies in all).',
             [('kSections', 0, 0, 50), ('kCopies', 0, 0, 54), ('kSectionsHolding', 2, 0, 3)]),
            ('Twenty-six room overlays carry the function, one of them twice (27 copies in all).',
             [('kSections', 0, 0, 26), ('kCopies', 0, 0, 27), ('kSectionsHolding', 2, 0, 1)]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual([count for count, _ in gen.read_counts(text, gen.DEFAULT_RANGES)], expected)

    def test_a_count_is_written_as_what_it_says_of_the_copies(self):
        cases = [
            (('kCopies', 0, 0, 1), '1 copy'),
            (('kCopies', 0, 0, 32), '32 copies'),
            (('kSections', 0, 0, 1), '1 section holds a copy'),
            (('kSections', 0, 0, 16), '16 sections hold a copy'),
            (('kSectionsHolding', 2, 0, 0), 'no section holds 2 or more copies'),
            (('kSectionsHolding', 2, 0, 3), '3 sections hold 2 or more copies'),
            (('kAtAddress', 0x80240100, 0, 2), '2 copies at 0x80240100'),
            (('kInSections', 306, 686, 5), '5 copies in sections 306 to 686'),
            (('kInSection', 400, 0, 1), 'section 400 holds 1 copy'),
        ]
        for count, words in cases:
            with self.subTest(count=count):
                self.assertEqual(gen.count_statement(count), words)
        with self.assertRaisesRegex(gen.Failure, 'unknown count kind kOther'):
            gen.count_statement(('kOther', 0, 0, 1))
        # What else the sentence that states a count tells (here the other functions its
        # rooms carry) stays out of the data file, and a count two sentences state is
        # one row.
        text = LIST_TEXT.replace('exists in 6 copies in 4 overlays.',
                                 'exists in 6 copies in 4 overlays, the rooms that also carry `RingFn` of Unit 1.7.\n'
                                 'Copies: 6, one row each.')
        files, _ = run([text], [LISTED])
        counts = [line for line in files['ListedFn.inc'].splitlines() if line.startswith('COPY_COUNT')]
        self.assertEqual(counts[:2], ['COPY_COUNT(kCopies, 0, 0, 6, "6 copies")',
                                      'COPY_COUNT(kSections, 0, 0, 4, "4 sections hold a copy")'])
        self.assertEqual(len(counts), 7)
        self.assertNotIn('RingFn', files['ListedFn.inc'])
        self.assertNotIn('1.7', files['ListedFn.inc'])

    def test_value_cells_in_words(self):
        self.assertEqual(gen.address_in_text('player floor collider, guest 0x8015A552', 'global'), 0x8015A552)
        self.assertEqual([gen.signed_width(w, 'width') for w in ('s8', 's16', '`s32`')], [1, 2, 4])
        self.assertEqual([gen.signed_width(w, 'width') for w in ('signed 8-bit', 'signed 16-bit')], [1, 2])
        with self.assertRaisesRegex(gen.Failure, 'cannot read "guest 0x1 or 0x2"'):
            gen.address_in_text('guest 0x1 or 0x2', 'global')
        with self.assertRaisesRegex(gen.Failure, 'cannot read "u16"'):
            gen.signed_width('u16', 'width')
        self.assertEqual([gen.single_bits(w, 'distance') for w in ('40.0', '`18.0`', '\u22121.5')],
                         [0x42200000, 0x41900000, 0xBFC00000])
        self.assertEqual([gen.signed_word(w, 'threshold') for w in ('\u221262', '-1', '52')],
                         [0xFFFFFFC2, 0xFFFFFFFF, 52])
        with self.assertRaisesRegex(gen.Failure, 'cannot read "40"'):
            gen.single_bits('40', 'distance')
        with self.assertRaisesRegex(gen.Failure, 'cannot read "0x10"'):
            gen.signed_word('0x10', 'threshold')

    def test_counts_in_words(self):
        for text, expected in [('27', 27), ('six', 6), ('Twenty-six', 26), ('forty-two', 42), ('twelve', 12)]:
            self.assertEqual(gen.count_word(text), expected)
        with self.assertRaisesRegex(gen.Failure, 'cannot read the count "twenty-umpteen"'):
            gen.count_word('twenty-umpteen')

    def test_a_count_the_rows_contradict_fails(self):
        with self.assertRaisesRegex(gen.Failure, r'"exists in 7 copies in 4 overlays" counts 7, the copies give 6'):
            run([LIST_TEXT.replace('exists in 6 copies', 'exists in 7 copies')], [LISTED])
        with self.assertRaisesRegex(gen.Failure, r'"at 0x80240100 \(3 copies\)" counts 3, the copies give 2'):
            run([LIST_TEXT.replace('(2 copies)', '(3 copies)')], [LISTED])
        with self.assertRaisesRegex(gen.Failure, 'listed twice'):
            run([LIST_TEXT.replace('section 400 at 0x80240180', 'section 400 at 0x80240100')], [LISTED])

    def test_section_lists_give_each_copy_its_derived_values_and_counts(self):
        files, _ = run([SECTION_TEXT], [SECTIONED])
        text = files['sectioned_fn.inc']
        rows = [line for line in text.splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(179, 0x80218B80, 0x80218B10)', 'COPY_ROW(308, 0x80240070, 0x80240000)',
                                'COPY_ROW(308, 0x80240100, 0x80240090)', 'COPY_ROW(347, 0x80240200, 0x80240190)',
                                'COPY_ROW(349, 0x80240300, 0x80240290)', 'COPY_ROW(349, 0x80240400, 0x80240390)',
                                'COPY_ROW(349, 0x80240500, 0x80240490)'])
        self.assertIn('COPY_SIZE(112)', text)
        kinds = [line.split(',')[0] + ',' + line.split(',')[3] for line in text.splitlines()
                 if line.startswith('COPY_COUNT')]
        self.assertEqual(kinds, ['COPY_COUNT(kCopies, 7', 'COPY_COUNT(kInSection, 1', 'COPY_COUNT(kInSections, 6',
                                 'COPY_COUNT(kSections, 4', 'COPY_COUNT(kSectionsHolding, 2'])

    def test_a_section_list_it_cannot_read_or_that_breaks_a_count_fails(self):
        with self.assertRaisesRegex(gen.Failure, 'cannot read "347: 0x8024zz00"'):
            run([SECTION_TEXT.replace('347: 0x80240200', '347: 0x8024zz00')], [SECTIONED])
        with self.assertRaisesRegex(gen.Failure, 'two of which hold two or four copies" counts 2, the copies give 1'):
            run([SECTION_TEXT.replace('308: 0x80240070, 0x80240100', '308: 0x80240070; 309: 0x80240100')
                 .replace('in 3 room sections', 'in 4 room sections')], [SECTIONED])

    def test_items_give_one_copy_a_line(self):
        files, _ = run([ITEM_TEXT], [ITEMIZED])
        text = files['itemized_fn.inc']
        rows = [line for line in text.splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(411, 0x80242858)', 'COPY_ROW(442, 0x80240E20)'])
        self.assertIn('COPY_SIZE(1344)', text)
        with self.assertRaisesRegex(gen.Failure, 'counts 2, the copies give 1'):
            run([ITEM_TEXT.replace('- section 442 at 0x80240e20 (jump table at 0x80242220).\n', '')], [ITEMIZED])
        with self.assertRaisesRegex(gen.Failure, 'no list of copies by section'):
            run([ITEM_TEXT.replace('- section', '- room')], [ITEMIZED])

    def test_placements_give_each_place_of_a_function(self):
        files, review = run([PLACED_TEXT], PLACED)
        rows = {name: [line for line in text.splitlines() if line.startswith('COPY_ROW')]
                for name, text in files.items()}
        self.assertEqual(rows['TableFn.inc'], ['COPY_ROW(556, 0x80240910)', 'COPY_ROW(557, 0x80240770)'])
        self.assertEqual(rows['ListFn.inc'], ['COPY_ROW(316, 0x80240960, 0x80242930)',
                                              'COPY_ROW(317, 0x80240960, 0x80242930)',
                                              'COPY_ROW(320, 0x80241390, 0x802449B0)'])
        self.assertEqual(rows['prose_fn.inc'], ['COPY_ROW(253, 0x802A123C)', 'COPY_ROW(258, 0x802A123C)'])
        self.assertEqual(rows['BarFn.inc'], ['COPY_ROW(505, 0x80240384)'])  # an escaped bar stays in its cell
        self.assertEqual(rows['TwoValueFn.inc'], ['COPY_ROW(593, 0x802404EC, 0x80242000, 0x80242008)'])
        # One function's rows of one table together.
        self.assertEqual(rows['TwoRowFn.inc'], ['COPY_ROW(632, 0x802400EC, 0x80240128)',
                                                'COPY_ROW(633, 0x802400EC, 0x80240128)',
                                                'COPY_ROW(637, 0x8024011C, 0x80240158)',
                                                'COPY_ROW(642, 0x802413D0, 0x8024140C)'])
        # Two copies in one section, each with its own value.
        self.assertEqual(rows['EachCopyFn.inc'], ['COPY_ROW(446, 0x80240BB8, 0x80241C2C)',
                                                  'COPY_ROW(446, 0x80240C34, 0x80241C30)'])
        # Addresses listed on right after a placement keep its section (a ', 0x...' elsewhere is no
        # placement); a remark may stand before 'at'.
        self.assertEqual(rows['ListedOnFn.inc'], ['COPY_ROW(180, 0x80219C38)', 'COPY_ROW(209, 0x80219DA8)',
                                                  'COPY_ROW(209, 0x8021A0C8)', 'COPY_ROW(209, 0x8021A3E8)',
                                                  'COPY_ROW(212, 0x802188B8)'])
        self.assertEqual(rows['RemarkFn.inc'], ['COPY_ROW(230, 0x802A1000)'])
        self.assertIn('TableFn: 2 copies in 2 sections, placed as listed, no count stated', review)
        with self.assertRaisesRegex(gen.Failure, 'no value for the copy in section 446 at 0x80240C34'):
            run([PLACED_TEXT.replace('446 at 0x80240C34 uses', '446 at 0x80240C38 uses')], PLACED)
        with self.assertRaisesRegex(gen.Failure, 'no value for section 320'):
            run([PLACED_TEXT.replace('section 320: from 0x802449B0; ', '')], PLACED)
        with self.assertRaisesRegex(gen.Failure, 'no placements of `TableFn`'):
            run([PLACED_TEXT.replace('`TableFn`', '`OtherFn`')], PLACED)

    def test_an_address_and_a_table_give_each_section_its_copy_and_word(self):
        family = {'body': 'GiveFn', 'heading': 'Item pair', 'reader': 'address_and_table',
                  'at': r'`GiveFn` is registered at guest (0x[0-9A-F]+)', 'values': ['`hud_word`'],
                  'own_counts': [(r'every one of the (\d+) item overlays', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
        text = ('# Unit 1.15: Item pair\nIn every one of the 2 item overlays `GiveFn` is registered at guest '
                '0x802A1000.\n\n| Section | `hud_word` |\n|---|---|\n| 229 | 0x802A2410 |\n| 230 | 0x802A1D70 |\n')
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['GiveFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(229, 0x802A1000, 0x802A2410)', 'COPY_ROW(230, 0x802A1000, 0x802A1D70)'])
        with self.assertRaisesRegex(gen.Failure, 'GiveFn: no address of its copies'):
            run([text.replace('is registered at', 'lies at')], [family])
        with self.assertRaisesRegex(gen.Failure, r"GiveFn: no table of sections and \['`hud_word`'\]"):
            run([text.replace('`hud_word` |\n', '`other_word` |\n')], [family])

    def test_line_pairs_give_each_copy_of_the_functions_item(self):
        family = {'body': 'ReadFn', 'heading': 'Item functions', 'reader': 'line_pairs', 'values': [],
                  'size_pattern': r'`ReadFn` \| reader, (\d+) \|',
                  'own_counts': [(r'`ReadFn`, (\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
        text = ('# Unit 1.14: Item functions\n'
                '- `ReadFn`, 3 copies (section, guest address): 426 0x80240344; 218 0x80218180 (battle area); '
                '633 0x802413D8.\n- `OtherFn`, 1 copies: 620 0x80241A80.\n\n'
                '| Function | Family, guest bytes |\n|---|---|\n| `ReadFn` | reader, 160 |\n')
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['ReadFn.inc'].splitlines() if line.startswith('COPY_')], [
            'COPY_SIZE(160)', 'COPY_ROW(218, 0x80218180)', 'COPY_ROW(426, 0x80240344)', 'COPY_ROW(633, 0x802413D8)',
            'COPY_COUNT(kCopies, 0, 0, 3, "3 copies")'])
        with self.assertRaisesRegex(gen.Failure, 'ReadFn: cannot read "218 at 0x80218180"'):
            run([text.replace('218 0x80218180 (battle area)', '218 at 0x80218180')], [family])
        with self.assertRaisesRegex(gen.Failure, 'ReadFn: no item of its copies'):
            run([text.replace('- `ReadFn`, 3 copies', '`ReadFn` has 3 copies')], [family])

    def test_one_address_tables_give_each_section_the_shared_address(self):
        family = {'body': 'TimeFn', 'heading': 'Move functions', 'reader': 'one_address_table', 'values': [],
                  'own_counts': [(r'`TimeFn` \((\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
        text = ('# Unit 1.13: Move functions\n`TimeFn` (2 copies, all at guest address 0x802A1000):\n\n'
                '| Section | ROM offset |\n|---|---|\n| 263 | 0x73D860 |\n| 264 | 0x740CC0 |\n\n'
                '| Section | `PairFn` guest address | ROM offset |\n|---|---|---|\n| 260 | 0x802A1000 | 0x7345A0 |\n')
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['TimeFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(263, 0x802A1000)', 'COPY_ROW(264, 0x802A1000)'])
        pair = {'body': 'PairFn', 'heading': 'Move functions', 'reader': 'section_tables', 'values': [],
                'own_counts': [(r'(\d+) copies', lambda m: [('kCopies', 0, 0, 1)])]}
        self.assertIn('COPY_ROW(260, 0x802A1000)', run([text.replace('(2 copies', '(1 copies')], [pair])[0]['PairFn.inc'])
        with self.assertRaisesRegex(gen.Failure, 'TimeFn: no address that all its copies share'):
            run([text.replace('all at guest address', 'at')], [family])

    def test_a_table_of_functions_gives_each_section_of_its_range_the_functions_address(self):
        family = {'body': 'GlowFn', 'heading': 'Move block', 'reader': 'function_address_table', 'values': [],
                  'size_pattern': r'\| `GlowFn` \| 0x[0-9A-F]+ \| (\d+) \|',
                  'own_counts': [(r'sections (\d+) to (\d+)', lambda m: [('kCopies', 0, 0, int(m[2]) - int(m[1]) + 1)])]}
        text = ('# Unit 1.14: Move block\nEach of sections 140 to 142 holds the block.\n\n'
                '| Function | Guest address in each of sections 140-142 | Guest code size (bytes) |\n|---|---|---|\n'
                '| `DimFn` | 0x802A1000 | 12 |\n| `GlowFn` | 0x802A10AC | 172 |\n')
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['GlowFn.inc'].splitlines() if line.startswith('COPY_')][:3],
                         ['COPY_SIZE(172)', 'COPY_ROW(140, 0x802A10AC)', 'COPY_ROW(141, 0x802A10AC)'])
        with self.assertRaisesRegex(gen.Failure, 'GlowFn: 0 rows in its table of functions'):
            run([text.replace('`GlowFn` |', '`OtherFn` |')], [family])

    def test_a_table_of_functions_by_section_gives_each_entry_and_the_sections_word(self):
        count_word = gen.count_word
        families = [
            {'body': 'SlideFn', 'heading': 'Kit functions', 'reader': 'function_section_columns', 'values': [],
             'own_counts': [(r'in the (\w+) overlays', lambda m: [('kSections', 0, 0, count_word(m[1]))])]},
            {'body': 'SetFn', 'heading': 'Kit functions', 'reader': 'function_section_columns',
             'values': ['record word'], 'section_value_row': 'word that holds the record',
             'own_counts': [(r'in the (\w+) overlays', lambda m: [('kCopies', 0, 0, count_word(m[1]))])]}]
        text = ('# Unit 1.15: Kit functions\nEntry points in the two overlays:\n\n'
                '| Function | Section 181 | Section 209 |\n|---|---|---|\n'
                '| `SlideFn` (first entry) | 0x80218F40 | 0x80218C40 |\n'
                '| `SlideFn` (second entry) | 0x80219064 | 0x80218D64 |\n'
                '| `SetFn` | 0x80219658 | 0x80219358 |\n\n'
                '| What differs | Section 181 | Sections 209, 213 |\n|---|---|---|\n'
                '| the actor word that holds the record (`SetFn`) | +0x94 | +0x90 |\n')
        files, _ = run([text], families)
        rows = {name: [line for line in text.splitlines() if line.startswith('COPY_ROW')]
                for name, text in files.items()}
        self.assertEqual(rows['SlideFn.inc'], ['COPY_ROW(181, 0x80218F40)', 'COPY_ROW(181, 0x80219064)',
                                               'COPY_ROW(209, 0x80218C40)', 'COPY_ROW(209, 0x80218D64)'])
        self.assertEqual(rows['SetFn.inc'], ['COPY_ROW(181, 0x80219658, 0x00000094)',
                                             'COPY_ROW(209, 0x80219358, 0x00000090)'])
        with self.assertRaisesRegex(gen.Failure, 'SetFn: no value for section 209'):
            run([text.replace('Sections 209, 213', 'Sections 213')], families)
        self.assertEqual(gen.leading_offset('+0x94 (actor variable 3)', 'cell'), 0x94)

    def test_pair_lists_take_a_value_after_each_copy_or_from_a_table_of_sections(self):
        families = [
            {'body': 'look_fn', 'heading': 'Paired handlers', 'reader': 'pair_lists', 'values': ['next state'],
             'section_table': 'copies (sections)',
             'own_counts': [(r'`look_fn`, (\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]},
            {'body': 'count_fn', 'heading': 'Paired handlers', 'reader': 'pair_lists', 'values': ['divisor'],
             'pairs': r'\(section: function address, divisor address\)',
             'own_counts': [(r'`count_fn`, (\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]}]
        text = ('# Unit 1.12: Paired handlers\n'
                '`look_fn`, 3 copies (section, guest address), the first: 563 0x802427B0; 356 0x802426EC; '
                '570 0x80240C74.\n\n| Variant | Next state | Copies (sections) |\n|---|---|---|\n'
                '| cleft | 5 | 356, 563 |\n| napping | 4 | 570 |\n\n'
                '`count_fn`, 2 copies, with the divisor (section: function address, divisor address): '
                '573: 0x80240C00, 0x80242348; 356: 0x80242C48, 0x802465E0.\n')
        files, _ = run([text], families)
        rows = {name: [line for line in text.splitlines() if line.startswith('COPY_ROW')]
                for name, text in files.items()}
        self.assertEqual(rows['look_fn.inc'], ['COPY_ROW(356, 0x802426EC, 0x00000005)',
                                               'COPY_ROW(563, 0x802427B0, 0x00000005)',
                                               'COPY_ROW(570, 0x80240C74, 0x00000004)'])
        self.assertEqual(rows['count_fn.inc'], ['COPY_ROW(356, 0x80242C48, 0x802465E0)',
                                                'COPY_ROW(573, 0x80240C00, 0x80242348)'])
        with self.assertRaisesRegex(gen.Failure, 'look_fn: no value for section 570'):
            run([text.replace('| napping | 4 | 570 |', '| napping | 4 | 571 |')], families)
        with self.assertRaisesRegex(gen.Failure, 'count_fn: no list of copies by section, guest address and value'):
            run([text.replace('divisor address)', 'divisor)')], families)

    def test_section_tables_give_each_function_its_column_and_its_own_counts(self):
        families = [
            {'body': 'RumbleFn', 'heading': 'Table functions', 'reader': 'section_tables', 'values': [],
             'only_column': True, 'own_counts': [(r'`RumbleFn` has (\d+) copies',
                                                  lambda m: [('kCopies', 0, 0, int(m[1]))])]},
            {'body': 'PairFn', 'heading': 'Table functions', 'reader': 'section_tables', 'values': [],
             'own_counts': [(r'in (\d+) battle areas', lambda m: [('kSections', 0, 0, int(m[1]))])]}]
        text = ('# Unit 1.11: Table functions\n`RumbleFn` has 3 copies; the pair lies in 2 battle areas.\n\n'
                '| Guest section | Guest address (ROM offset) of each copy |\n|---|---|\n'
                '| 178 | 0x80218500 (0x430EA0) |\n| 180 | 0x80218280 (0x4476C0), 0x80218560 (0x4479A0) |\n\n'
                '| Guest section | `PairFn` guest address (ROM offset) | `OtherFn` guest address (ROM offset) |\n'
                '|---|---|---|\n| 183 | 0x802188B0 (0x48DA50) | 0x80218964 (0x48DB04) |\n'
                '| 191 | 0x80218000 (0x4F7BE0) | 0x802180B4 (0x4F7C94) |\n')
        files, _ = run([text], families)
        self.assertEqual([line for line in files['RumbleFn.inc'].splitlines() if line.startswith('COPY_')], [
            'COPY_ROW(178, 0x80218500)', 'COPY_ROW(180, 0x80218280)', 'COPY_ROW(180, 0x80218560)',
            'COPY_COUNT(kCopies, 0, 0, 3, "3 copies")'])
        self.assertEqual([line for line in files['PairFn.inc'].splitlines() if line.startswith('COPY_')], [
            'COPY_ROW(183, 0x802188B0)', 'COPY_ROW(191, 0x80218000)',
            'COPY_COUNT(kSections, 0, 0, 2, "2 sections hold a copy")'])
        # A column of values beside the addresses, one per row.
        valued = dict(families[1], values=['`OtherFn` guest address (ROM offset)'])
        with self.assertRaisesRegex(gen.Failure, 'PairFn .*: cannot read "0x80218964 \\(0x48DB04\\)"'):
            run([text], [valued])
        files, _ = run([text.replace('| 0x80218964 (0x48DB04) |', '| 0x80218964 |')
                        .replace('| 0x802180B4 (0x4F7C94) |', '| 0x802180B4 |')], [valued])
        self.assertIn('COPY_ROW(183, 0x802188B0, 0x80218964)', files['PairFn.inc'])
        with self.assertRaisesRegex(gen.Failure, r"PairFn: no columns \['`word`'\] beside its addresses"):
            run([text], [dict(families[1], values=['`word`'])])
        with self.assertRaisesRegex(gen.Failure, 'ThirdFn: no table of its copies by section'):
            run([text], [dict(families[1], body='ThirdFn')])
        self.assertIn('COPY_ROW(178, 0x80218500)',
                      run([text.replace('0x80218500 (0x430EA0)', '0x80218500')], families)[0]['RumbleFn.inc'])
        with self.assertRaisesRegex(gen.Failure, 'RumbleFn: cannot read "none"'):
            run([text.replace('0x80218500 (0x430EA0)', 'none')], families)
        # A column named by the function alone.
        files, _ = run([text.replace('| `PairFn` guest address (ROM offset) |', '| `PairFn` |')
                        .replace('| Guest section | `PairFn`', '| Section | `PairFn`')], families)
        self.assertIn('COPY_ROW(191, 0x80218000)', files['PairFn.inc'])
        with self.assertRaisesRegex(gen.Failure, r'"`RumbleFn` has 4 copies" counts 4, the copies give 3'):
            run([text.replace('has 3 copies', 'has 4 copies')], families)

    def test_pair_lists_give_each_copy_and_a_variant_its_values(self):
        family = {'body': 'leg_fn', 'heading': 'Leg function', 'reader': 'pair_lists',
                  'values': ['speed', 'limit'], 'variants': True}
        text = ('# Unit 1.10: Leg function\n'
                'The handler is a family: 3 copies in 2 room overlays (section 308 holds two).\n\n'
                '| Field | Type | Variant A | Variant B |\n|---|---|---|---|\n'
                '| speed, per frame | f32 | +0x18 | +0x0C |\n| limit | s32 | +0x1C | +0x10 |\n\n'
                '| Variant | Copies | Sections |\n|---|---|---|\n| A | 2 | 308 (two copies) |\n| B | 1 | 339 |\n\n'
                'Copies (section, guest address), 3 in all: 339 0x802416D0; 308 0x8024189C; 308 0x80245D6C. Each copy '
                'is 304 bytes of guest code.\n')
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['leg_fn.inc'].splitlines() if line.startswith('COPY_')], [
            'COPY_SIZE(304)', 'COPY_ROW(308, 0x8024189C, 0x00000018, 0x0000001C)',
            'COPY_ROW(308, 0x80245D6C, 0x00000018, 0x0000001C)', 'COPY_ROW(339, 0x802416D0, 0x0000000C, 0x00000010)',
            'COPY_COUNT(kCopies, 0, 0, 3, "3 copies")', 'COPY_COUNT(kSections, 0, 0, 2, "2 sections hold a copy")',
            'COPY_COUNT(kInSection, 308, 0, 2, "section 308 holds 2 copies")',
            'COPY_COUNT(kSectionsHolding, 2, 0, 1, "1 section holds 2 or more copies")'])
        files, _ = run([text], [dict(family, values=[], variants=False)])
        self.assertIn('COPY_ROW(339, 0x802416D0)\n', files['leg_fn.inc'])
        with self.assertRaisesRegex(gen.Failure, 'leg_fn: variant B counts 2 copies, its sections hold 1'):
            run([text.replace('| B | 1 |', '| B | 2 |')], [family])
        with self.assertRaisesRegex(gen.Failure, 'leg_fn: section 339 is in 0 variants'):
            run([text.replace('| B | 1 | 339 |', '| B | 1 | 340 |')], [family])
        with self.assertRaisesRegex(gen.Failure, 'leg_fn: no list of copies by section and guest address'):
            run([text.replace('(section, guest address)', '(by section)')], [family])

    def test_section_address_lists_give_each_copy_and_its_size(self):
        family = {'body': 'OwnFn', 'heading': 'Own function', 'reader': 'section_address_lists', 'values': [],
                  'size_pattern': r'Copies, all (\d+) bytes'}
        text = ('# Unit 1.9: Own function\n'
                'It is linked into 2 battle-area overlays, 3 copies in all; one overlay holds up to two of them.\n\n'
                'Copies, all 204 bytes, by section and guest address: section 180: 0x80218840, 0x80218910; '
                'section 193: 0x80218000.\n')
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['OwnFn.inc'].splitlines() if line.startswith('COPY_')], [
            'COPY_SIZE(204)', 'COPY_ROW(180, 0x80218840)', 'COPY_ROW(180, 0x80218910)', 'COPY_ROW(193, 0x80218000)',
            'COPY_COUNT(kSections, 0, 0, 2, "2 sections hold a copy")', 'COPY_COUNT(kCopies, 0, 0, 3, "3 copies")',
            'COPY_COUNT(kSectionsHolding, 2, 0, 1, "1 section holds 2 or more copies")',
            'COPY_COUNT(kSectionsHolding, 3, 0, 0, "no section holds 3 or more copies")'])
        with self.assertRaisesRegex(gen.Failure, 'OwnFn: cannot read "section 193 0x80218000"'):
            run([text.replace('section 193: ', 'section 193 ')], [family])
        with self.assertRaisesRegex(gen.Failure, 'OwnFn: no list of copies by section and guest address'):
            run([text.replace('by section and guest address', 'by section')], [family])
        with self.assertRaisesRegex(gen.Failure, r'"linked into 2 battle-area overlays, 3 copies in all; one overlay '
                                                 r'holds up to three of them" counts 1, the copies give 0'):
            run([text.replace('up to two', 'up to three')], [family])

    def test_present_lists_give_each_copy_its_line_count_table_count_and_size(self):
        files, _ = run([PRESENT_TEXT], PRESENT)
        self.assertEqual(files['hook_fn.inc'].split('// clang-format off\n')[1], '\n'.join([
            '#ifdef COPY_SIZE', 'COPY_SIZE(52)', '#endif', '#ifdef COPY_ROW',
            'COPY_ROW(519, 0x80240730)', 'COPY_ROW(656, 0x80240E84)', '#endif', '#ifdef COPY_COUNT',
            'COPY_COUNT(kSections, 0, 0, 2, "2 sections hold a copy")', 'COPY_COUNT(kCopies, 0, 0, 2, "2 copies")',
            '#endif', '// clang-format on', '']))
        self.assertIn('COPY_ROW(211, 0x80218458)', files['ReadFn.inc'])
        self.assertIn('COPY_COUNT(kCopies, 0, 0, 3, "3 copies")', files['ReadFn.inc'])
        files, _ = run([PRESENT_TEXT], [dict(PRESENT[1], body='OneFn')])
        self.assertIn('COPY_ROW(585, 0x802403B0)', files['OneFn.inc'])
        with self.assertRaisesRegex(gen.Failure, r'"`ReadFn`, present in 4 copies" counts 4, the copies give 3'):
            run([PRESENT_TEXT.replace('in 3 copies', 'in 4 copies')], PRESENT)
        with self.assertRaisesRegex(gen.Failure, r'"\| hook \| `hook_fn` \| mask 0xA0000 \| 3 \|" counts 3'):
            run([PRESENT_TEXT.replace('0xA0000 | 2 |', '0xA0000 | 3 |')], PRESENT)
        with self.assertRaisesRegex(gen.Failure, 'hook_fn: no size of its code'):
            run([PRESENT_TEXT.replace('each hook 52 bytes', 'hooks 52 bytes')], PRESENT)
        with self.assertRaisesRegex(gen.Failure, 'hook_fn: no line of its copies'):
            run([PRESENT_TEXT.replace('`hook_fn`, present', '`other_fn`, present')], PRESENT)

    def test_two_descriptions_of_one_title_are_told_apart_by_their_number(self):
        texts = ['# Unit 1.5: Shared title\n- `NumberedFn`: 300 at 0x80240000.\n',
                 '# Unit 2.5: Shared title\n- `NumberedFn`: 400 at 0x80240010.\n']
        family = {'body': 'NumberedFn', 'heading': 'Shared title', 'reader': 'placements', 'values': []}
        files, _ = run(texts, [dict(family, number='2.5')])
        self.assertIn('COPY_ROW(400, 0x80240010)', files['NumberedFn.inc'])
        self.assertNotIn('COPY_ROW(300', files['NumberedFn.inc'])
        with self.assertRaisesRegex(gen.Failure, '2 blocks headed'):
            run(texts, [family])

    def test_bracketed_values_follow_each_placement_and_a_counted_family_keeps_its_counts(self):
        files, _ = run([BRACKET_TEXT], [BRACKETED, dict(BRACKETED, body='TableFn', values=['table'], counted=False)])
        self.assertIn('COPY_ROW(314, 0x80240A30, 0x80242B7C)', files['TableFn.inc'])
        self.assertIn('COPY_ROW(451, 0x802424CC, 0x80245EEC)', files['TableFn.inc'])
        self.assertIn('COPY_ROW(422, 0x80241CA0, 0x80242ADC)', files['TableFn.inc'])  # 'and at' keeps the section
        # A value after a colon, and ', at' that keeps the section.
        colon, _ = run([BRACKET_TEXT], [dict(BRACKETED, body='ColonFn', values=['word'], counted=False)])
        self.assertEqual([line for line in colon['ColonFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(189, 0x80218A98, 0x80224D80)', 'COPY_ROW(189, 0x80218B08, 0x80224D90)',
                          'COPY_ROW(349, 0x80240B20, 0x8025B2A8)'])
        text = files['SetWordFn.inc']
        self.assertIn('COPY_ROW(439, 0x80240548, 0x8024143C)', text)
        self.assertIn('COPY_COUNT(kSectionsHolding, 2, 0, 3', text)
        with self.assertRaisesRegex(gen.Failure, 'gives 0 values in brackets, not 1'):
            run([BRACKET_TEXT.replace(' (0x80258404)', '')], [BRACKETED])
        with self.assertRaisesRegex(gen.Failure, 'counts 2, the copies give 1'):
            run([BRACKET_TEXT.replace(', 450 at 0x80245794 (0x8024DCD0)', '')], [BRACKETED])

    def test_a_table_of_rooms_gives_each_function_its_column_and_values(self):
        files, _ = run([COLUMN_TEXT], COLUMNED)
        rows = {name: [line for line in text.splitlines() if line.startswith('COPY_ROW')]
                for name, text in files.items()}
        self.assertEqual(rows['OuterFn.inc'], ['COPY_ROW(526, 0x80240738, 0x802406DC, 0x80247A20)',
                                               'COPY_ROW(533, 0x802401CC, 0x80240170, 0x802433B0)'])
        self.assertEqual(rows['inner_fn.inc'], ['COPY_ROW(526, 0x802406DC, 0x80247A20)',
                                                'COPY_ROW(533, 0x80240170, 0x802433B0)'])
        # 'and' without 'at' keeps the section for a second address.
        self.assertEqual(rows['TwiceFn.inc'], ['COPY_ROW(541, 0x80240000)', 'COPY_ROW(547, 0x80240000)',
                                               'COPY_ROW(547, 0x80240070)'])
        with self.assertRaisesRegex(gen.Failure, 'no columns'):
            run([COLUMN_TEXT.replace('K at', 'J at')], COLUMNED[:1])
        with self.assertRaisesRegex(gen.Failure, 'cannot read "0x8024ZZ"'):
            run([COLUMN_TEXT.replace('0x802433B0', '0x8024ZZ')], COLUMNED[:1])

    def test_values_by_section_come_from_the_table_of_sections(self):
        text = """# Unit 1.9: Sectioned statics
Each of the 2 room overlays (guest sections 5 and 6) carries one copy.

| guest section | `firstfn` | `secondfn` |
|---|---|---|
| 5 | 0x80240010 | 0x80240020 |
| 6 | 0x80240110 | 0x80240120 |

| guest section | `word_a` | `word_b` |
|---|---|---|
| 6 | 0x80250104 | 0x80250108 |
| 5 | 0x80250004 | 0x80250008 |
"""
        counts = [(r'Each of the (\d+) room overlays', lambda m: [('kCopies', 0, 0, int(m[1]))])]
        family = {'body': 'secondFn', 'heading': 'Sectioned statics', 'reader': 'table', 'address': '`secondfn`',
                  'values': ['`word_b`', '`word_a`'], 'values_by_section': True, 'own_counts': counts}
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['secondFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(  5, 0x80240020, 0x80250008, 0x80250004)',
                          'COPY_ROW(  6, 0x80240120, 0x80250108, 0x80250104)'])
        with self.assertRaisesRegex(gen.Failure, 'a section without its values'):
            run([text.replace('| 6 | 0x80250104', '| 7 | 0x80250104')], [family])
        with self.assertRaisesRegex(gen.Failure, 'no table of sections'):
            run([text], [dict(family, values=['`word_c`'])])

    def test_a_table_with_a_column_per_section_gives_each_copy_its_rows(self):
        files, _ = run([STATICS_TEXT], [STATICS])
        rows = [line for line in files['StaticsFn.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(449, 0x80240BD0, 0x80243250, 0x80243380)',
                                'COPY_ROW(450, 0x802449F0, 0x8024DA90, 0x8024F570)'])
        with self.assertRaisesRegex(gen.Failure, 'no value for section 449'):
            run([STATICS_TEXT.replace('section 449 |', 'section 448 |')], [STATICS])
        with self.assertRaisesRegex(gen.Failure, '0 rows of "hold or pause timer"'):
            run([STATICS_TEXT.replace('hold or pause', 'wait')], [STATICS])
        # A list item of placements.
        item = {'body': 'ItemFn', 'heading': 'Statics by section', 'reader': 'placements', 'values': []}
        files, _ = run([STATICS_TEXT], [item])
        self.assertEqual([line for line in files['ItemFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(540, 0x80241168)', 'COPY_ROW(586, 0x80242EF8)'])
        # One with a remark on its values before the colon, each value after its copy's address.
        files, _ = run([STATICS_TEXT], [dict(item, body='OtherFn', values=['counter word'], bracketed=True)])
        self.assertEqual([line for line in files['OtherFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(437, 0x802438D0, 0x802523B4)'])
        with self.assertRaisesRegex(gen.Failure, 'no placements of `AbsentFn`'):
            run([STATICS_TEXT], [dict(item, body='AbsentFn')])
        # A step that names a callee stays in its function's paragraph; one placement in
        # 'section' singular.
        files, _ = run([STATICS_TEXT], [dict(item, body='StepFn'), dict(item, body='SingleFn')])
        self.assertIn('COPY_ROW(312, 0x802430B4)', files['StepFn.inc'])
        self.assertIn('COPY_ROW(631, 0x80240000)', files['SingleFn.inc'])

    def test_a_table_names_its_address_column_and_rooms_holding_several_are_counted(self):
        files, _ = run([STASH_TEXT], [STASHED])
        text = files['stashed_fn.inc']
        self.assertIn('COPY_ROW(402, 0x80240230, 0x80243008)', text)
        counts = [line.split(', "')[0] for line in text.splitlines() if line.startswith('COPY_COUNT')]
        self.assertEqual(counts, ['COPY_COUNT(kSections, 0, 0, 3', 'COPY_COUNT(kCopies, 0, 0, 6',
                                  'COPY_COUNT(kSectionsHolding, 2, 0, 2', 'COPY_COUNT(kSectionsHolding, 3, 0, 1',
                                  'COPY_COUNT(kSectionsHolding, 4, 0, 0'])
        with self.assertRaisesRegex(gen.Failure, 'counts 1, the copies give 0'):
            run([STASH_TEXT.replace('| 402 | 0x80240230 | 0x80243008 |\n', '')
                 .replace('6 copies in all', '5 copies in all')], [STASHED])

    def test_rooms_without_a_section_resolve_through_the_pairs_or_are_named(self):
        files, review = run([TABLE_TEXT], [TABLED])
        rows = [line for line in files['tabled_fn.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80240010, 0x80241000)  // abc_01',
                                'COPY_ROW(501, 0x80240020, 0x80242000)  // abc_02',
                                'COPY_ROW(502, 0x80240030, 0x80243000)  // abc_03'])
        self.assertIn('every room resolved to its section', review)
        with self.assertRaisesRegex(gen.Failure, 'counts 3, the copies give 2 \\(no section for room abc_03\\)'):
            run([TABLE_TEXT.replace('| abc_03 | 502 | 0x80240400 |\n', '')], [TABLED])

    def test_every_table_that_pairs_a_room_with_its_section_gives_it(self):
        text = """# Unit 5.1: Rooms of one kind
| function | room | guest section, cartridge offset, size | guest address |
|---|---|---|---|
| `abc_01_Fn` | `abc_01` | 664, 0xD9AEF0, 0x25E0 | 0x80240000 |
| `x491_Fn` | x491 | 491, 0x9A0000, 0x1000 | 0x80240000 |
# Unit 5.2: Rooms by label
| room label | guest section | cartridge offset | size (bytes) |
|---|---|---|---|
| `abc_02` | 622 | 0xD110C0 | 0x2510 |
| – | 623 | 0xD120C0 | 0x2510 |
| battle area | 185 | 0x500000 | 0x2000 |
# Unit 5.3: Sections by room
| Section (room) | Guest address |
|---|---|
| 521 (abc_03), the representative | 0x80241654 |
| 589 | 0x80241370 |
# Unit 5.4: Columns by room
| Routine | abc_04 (section 681) | abc_05 (guest section 682) |
|---|---|---|
| `draw` | 0x80240100 | 0x80240110 |

| Copy | Guest address |
|---|---|
| abc_06 (section 683) | 0x80240300 |
# Unit 5.5: A size beside the room
| room | guest address, size |
|---|---|
| abc_07 | 0x80240000, 0x100 |
"""
        self.assertEqual(gen.room_sections(gen.blocks([text])),
                         {'abc_01': 664, 'x491': 491, 'abc_02': 622, 'abc_03': 521, 'abc_04': 681, 'abc_05': 682,
                          'abc_06': 683})
        # A room that two tables give two sections is refused, naming both.
        with self.assertRaisesRegex(gen.Failure, 'room abc_02: section 622 in "Rooms by label", section 521 in '
                                                 '"Sections by room"'):
            gen.room_sections(gen.blocks([text.replace('521 (abc_03)', '521 (abc_02)')]))

    def test_a_root_takes_its_rooms_callees_from_the_column_of_its_room(self):
        files, _ = run([ROOT_TEXT], [ROOTED])
        rows = [line for line in files['RootFn.inc'].splitlines() if line.startswith('COPY_ROW')]
        # The callees in the family's order, each from its own room's column.
        self.assertEqual(rows, ['COPY_ROW(500, 0x80240100, 0x80241000, "abc_01_RootFn", 0x80240050, 0x80240010)'
                                '  // abc_01',
                                'COPY_ROW(501, 0x80240200, 0x80242000, "abc_02_RootFn", 0x80240060, 0x80240020)'
                                '  // abc_02'])
        self.assertIn('name given to the trap, check_fn, start_fn.', files['RootFn.inc'].replace('\n// ', ' '))
        for text, error in ((ROOT_TEXT.replace('| `check_fn` |', '| `checks_fn` |'), 'no row of `check_fn`'),
                            (ROOT_TEXT.replace('| state | handler | abc_02 |', '| state | handler | abc_03 |'),
                             'no column of room abc_02'),
                            (ROOT_TEXT.replace('| state | handler |', '| state | function |'),
                             'no table of the handlers'),
                            (ROOT_TEXT.replace('0x80240060', '0x8024006G'), 'cannot read "0x8024006G"'),
                            (ROOT_TEXT.replace('"abc_02_RootFn"', 'abc_02_RootFn'), 'cannot read "abc_02_RootFn"'),
                            (ROOT_TEXT.replace('two rooms', 'three rooms'), 'counts 3, the copies give 2')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([text], [ROOTED])

    def test_a_root_of_a_shared_table_takes_callees_from_a_named_column_with_notes_after_addresses(self):
        # The root's rows among its fellows' in one table of copies, its callees in a table
        # whose first column has a name of its own and cells that say more after the address.
        family = dict(ROOTED, values=[], row_of='function', handler_column='callee of the root',
                      callee_cell='leading_address')
        del family['cells']
        text = """# Unit 1.9: A behaviour root
Each of the two rooms carries its own copy of the root.

| room | guest section | function | guest address |
|---|---|---|---|
| abc_01 | 500 | `RootFn` | 0x80240100 |
| abc_01 | 500 | `check_fn` | 0x80240050 |
| abc_02 | 501 | `RootFn` | 0x80240200 |

| callee of the root | abc_01 | abc_02 |
|---|---|---|
| `check_fn` | 0x80240050: ids 50 to 55 | 0x80240060 |
| `start_fn` | 0x80240010 | 0x80240020: ids 50 to 53 |
"""
        files, _ = run([text], [family])
        rows = [line for line in files['RootFn.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80240100, 0x80240050, 0x80240010)  // abc_01',
                                'COPY_ROW(501, 0x80240200, 0x80240060, 0x80240020)  // abc_02'])
        for broken, error in ((text.replace('0x80240050: ids', 'ids 0x80240050:'), 'cannot read "ids 0x80240050'),
                              (text.replace('| callee of the root |', '| handler |'), 'no table of the handlers')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([broken], [family])

    def test_a_root_takes_each_callee_in_its_section_or_the_one_naming_it_as_caller(self):
        files, _ = run([CALLEE_TEXT], [CALLEE, SECTIONED_ROOT])
        rows = [line for line in files['SectionRootFn.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80241000, 0x80240100)  // abc_01',
                                'COPY_ROW(501, 0x80242000, 0x80240300)  // abc_02'])
        # The callee's own rows stay as they are.
        self.assertIn('COPY_ROW(501, 0x80240200)  // abc_02', files['callee_fn.inc'])
        for text, families, error in (
                (CALLEE_TEXT.replace('`OtherRootFn`, `SectionRootFn`', '`OtherRootFn`'), [CALLEE, SECTIONED_ROOT],
                 '0 copies of `callee_fn` for section 501'),
                (CALLEE_TEXT.replace('| `OtherRootFn` |', '| `SectionRootFn` |'), [CALLEE, SECTIONED_ROOT],
                 '2 copies of `callee_fn` for section 501'),
                (CALLEE_TEXT.replace('| abc_01 | 500 | 0x80240100', '| abc_01 | 502 | 0x80240100')
                 , [CALLEE, SECTIONED_ROOT],
                 'room abc_01: section 502 in "A callee", section 500 in "A root of sections"'),
                (CALLEE_TEXT.replace('| abc_01 | 500 | 0x80240100', '| abc_03 | 502 | 0x80240100'),
                 [CALLEE, SECTIONED_ROOT], '0 copies of `callee_fn` for section 500'),
                (CALLEE_TEXT, [SECTIONED_ROOT, CALLEE], 'not a family read before it')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([text], families)

    def test_a_root_takes_the_callee_its_section_s_sentence_says_it_serves(self):
        text = """# Unit 3.1: A callee
3 copies.

| room | section | guest address |
|---|---|---|
| abc_01 | 500 | 0x80240100 |
| abc_02 | 501 | 0x80240200 |
| abc_02 | 501 | 0x80240300 |

In section 501 the copy at 0x80240200 serves `OtherRootFn` and the one at 0x80240300 serves `SectionRootFn`.
""" + CALLEE_TEXT[CALLEE_TEXT.index('# Unit 3.2'):]
        files, _ = run([text], [CALLEE, SECTIONED_ROOT])
        rows = [line for line in files['SectionRootFn.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80241000, 0x80240100)  // abc_01',
                                'COPY_ROW(501, 0x80242000, 0x80240300)  // abc_02'])
        for old, changed, error in (
                ('serves `SectionRootFn`', 'serves `ThirdRootFn`', '0 copies of `callee_fn` for section 501'),
                ('0x80240200 serves `OtherRootFn`', '0x80240200 serves `SectionRootFn`',
                 '2 copies of `callee_fn` for section 501')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([text.replace(old, changed)], [CALLEE, SECTIONED_ROOT])

    def test_a_table_of_several_functions_gives_each_its_rows_and_an_uncounted_family_says_why(self):
        text = ('# Unit 1.9: Variants\nThree rooms include the source of both.\n\n'
                '| section | guest address | function |\n|---|---|---|\n'
                '| 307 | 0x8024228c | `VariantA` |\n| 326 | 0x80240aa4 | `VariantB` |\n'
                '| 312 | 0x802433bc | `VariantA` |\n')
        reason = 'the rooms of both are counted together'
        families = [{'body': name, 'heading': 'Variants', 'reader': 'table', 'values': [], 'row_of': 'function',
                     'uncounted': reason} for name in ('VariantA', 'VariantB')]
        files, review = run([text], families)
        rows = {name: [line for line in text.splitlines() if line.startswith('COPY_ROW')]
                for name, text in files.items()}
        self.assertEqual(rows['VariantA.inc'], ['COPY_ROW(307, 0x8024228C)', 'COPY_ROW(312, 0x802433BC)'])
        self.assertEqual(rows['VariantB.inc'], ['COPY_ROW(326, 0x80240AA4)'])
        self.assertIn(f'VariantA: 2 copies in 2 sections, placed as listed, no count stated ({reason})', review)
        self.assertIn(f'// No count: {reason}.', files['VariantB.inc'])
        # Without its reason a table-read family must still have a count.
        with self.assertRaisesRegex(gen.Failure, 'VariantA: no count of its copies'):
            run([text], [{k: v for k, v in families[0].items() if k != 'uncounted'}])

    def test_a_table_of_copies_takes_values_by_section_from_a_sentence_or_a_column_per_section(self):
        text = ('# Unit 1.9: Area records\nThe record (section 184: guest 0x8021A4E8; section 217: guest '
                '0x80218DF4).\n\n| Form | Section 184 | Section 217 |\n|---|---|---|\n'
                '| 1 | 0x80220000 | 0x80221000 |\n| 5 | none | none |\n| 6 | 0x80220100 | 0x80221100 |\n\n'
                '| Function | Guest section | Guest address |\n|---|---|---|\n'
                '| `RegisterFn` | 184 | 0x80218000 |\n| `RegisterFn` | 217 | 0x80218010 |\n')
        family = {'body': 'RegisterFn', 'heading': 'Area records', 'reader': 'table', 'values': [],
                  'row_of': 'function', 'uncounted': 'none', 'section_values': r'section (\d+): guest (0x[0-9A-F]+)',
                  'section_value_names': ['area record']}
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['RegisterFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(184, 0x80218000, 0x8021A4E8)', 'COPY_ROW(217, 0x80218010, 0x80218DF4)'])
        self.assertIn('guest address, area record.', files['RegisterFn.inc'])
        by_rows = dict(family, section_rows=['1', '6'], section_value_names=['form 1', 'form 6'])
        files, _ = run([text], [by_rows])
        self.assertIn('COPY_ROW(217, 0x80218010, 0x80218DF4, 0x80221000, 0x80221100)', files['RegisterFn.inc'])
        with self.assertRaisesRegex(gen.Failure, 'RegisterFn: no value for section 217'):
            run([text.replace('section 217: guest', 'section 218: guest')], [family])

    def test_data_told_once_for_every_copy_gives_each_copy_the_same_values_even_before_its_table(self):
        text = ('# Unit 1.9: Shared tables\n\n| Name | Guest address | Contents |\n|---|---|---|\n'
                '| `first_table` | 0x802A3514 | words |\n| `second_table` | 0x802A3554 | points |\n\n'
                '**Interfaces**\n\n| Name | Guest section | Guest address |\n|---|---|---|\n'
                '| `a_SharedFn` | 301 | 0x802A1518 |\n| `b_SharedFn` | 302 | 0x802A1518 |\n')
        family = {'body': 'SharedFn', 'heading': 'Shared tables', 'reader': 'table', 'values': [],
                  'table_after': '**Interfaces**', 'uncounted': 'none',
                  'shared_values': [(label, r'\| `' + name + r'` \| (0x[0-9A-F]+) \|')
                                    for label, name in (('first', 'first_table'), ('second', 'second_table'))]}
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['SharedFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(301, 0x802A1518, 0x802A3514, 0x802A3554)',
                          'COPY_ROW(302, 0x802A1518, 0x802A3514, 0x802A3554)'])
        self.assertIn('guest address, first, second.', files['SharedFn.inc'])
        with self.assertRaisesRegex(gen.Failure, 'SharedFn: no value for its second'):
            run([text.replace('`second_table`', '`other_table`')], [family])

    def test_a_sentence_of_copies_gives_each_copy_its_values_and_the_size(self):
        text = ('# Unit 1.9: Sentences\nCopies of `FixedFn` (guest size 56 bytes): section 243 at 0x802A12FC '
                '(ROM 0x723A7C), A = 10; section 244 at 0x802A12FC (ROM 0x72453C), A = 20.\n'
                '`PairFn` (2 copies, identical): section 269 at 0x802A120C (ROM offset 0x74D77C) and section 270 '
                'at 0x802A11CC (ROM offset 0x74F2FC).\n\n| Item | Amount byte | Stat |\n|---|---|---|\n'
                '| 149 | +0x1B | FP |\n')
        family = {'body': 'FixedFn', 'heading': 'Sentences', 'reader': 'copy_sentences', 'values': ['A'],
                  'size_pattern': r'`FixedFn` \(guest size (\d+) bytes', 'uncounted': 'none'}
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['FixedFn.inc'].splitlines() if line.startswith('COPY_')],
                         ['COPY_SIZE(56)', 'COPY_ROW(243, 0x802A12FC, 0x0000000A)',
                          'COPY_ROW(244, 0x802A12FC, 0x00000014)'])
        files, _ = run([text], [{'body': 'PairFn', 'heading': 'Sentences', 'reader': 'copy_sentences', 'values': [],
                                 'uncounted': 'none'}])
        self.assertEqual([line for line in files['PairFn.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(269, 0x802A120C)', 'COPY_ROW(270, 0x802A11CC)'])
        with self.assertRaisesRegex(gen.Failure, r"FixedFn: section 243 gives the values \['A'\], not \['B'\]"):
            run([text], [dict(family, values=['B'])])
        self.assertEqual(gen.plus_offset('+0x1B', 'x'), 0x1B)
        self.assertEqual([gen.player_stat(c, 'x') for c in ('HP', 'FP')], [0, 1])
        with self.assertRaisesRegex(gen.Failure, 'cannot read "MP"'):
            gen.player_stat('MP', 'x')

    def test_cells_of_pairs_points_letters_and_address_lists_give_their_values(self):
        text = ('# Unit 1.9: Cells\n`PairFn` (2 copies):\n\n'
                '| Section | Guest address | Own / other | Variant | Point (x, y, z) | Words |\n|---|---|---|---|---|---|\n'
                '| 273 | 0x802A10C8 | +0x96 / +0x97 | B | (\u2212110.0, 80.5, 0.0) | 0x80224D60, then 0x80224D64 |\n')
        family = {'body': 'PairFn', 'heading': 'Cells', 'reader': 'table', 'table_after': '`PairFn` (',
                  'values': ['Own / other', 'Variant', 'Point (x, y, z)', 'Words'], 'uncounted': 'none',
                  'cells': {'Own / other': 'slash_pair', 'Variant': 'variant_letter', 'Point (x, y, z)': 'float_point',
                            'Words': 'addresses_in'}}
        files, _ = run([text], [family])
        self.assertIn('COPY_ROW(273, 0x802A10C8, 0x00000096, 0x00000097, 0x00000001, -110.0f, 80.5f, 0.0f, '
                      '0x80224D60, 0x80224D64)', files['PairFn.inc'])
        with self.assertRaisesRegex(gen.Failure, 'cannot read "0x96"'):
            gen.slash_pair('0x96', 'x')
        with self.assertRaisesRegex(gen.Failure, 'cannot read "AB"'):
            gen.variant_letter('AB', 'x')

    def test_cells_of_a_cartridge_offset_and_a_guest_address_give_the_guest_address(self):
        text = ('# Unit 1.10: Paired\nTwo rooms carry one unit.\n\n'
                '| Section | Room | `helper` | `PairedFn` | `table` |\n|---|---|---|---|---|\n'
                '| 320 | tik_07 | 0x879F94 / 0x802403B4 | 0x87A08C / 0x802404AC | 0x802439F0 |\n'
                '| 323 | – | 0x886B14 / 0x80240754 | 0x886C0C / 0x8024084C | 0x80242030 |\n')
        family = {'body': 'PairedFn', 'heading': 'Paired', 'reader': 'table', 'address': '`pairedfn`',
                  'address_cell': 'guest_after_offset', 'values': ['`helper`', '`table`'],
                  'cells': {'`helper`': 'guest_after_offset'}, 'uncounted': 'a test'}
        files, _ = run([text], [family])
        rows = [line for line in files['PairedFn.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(320, 0x802404AC, 0x802403B4, 0x802439F0)  // tik_07',
                                'COPY_ROW(323, 0x8024084C, 0x80240754, 0x80242030)'])
        with self.assertRaisesRegex(gen.Failure, 'PairedFn address: cannot read "0x87A08C"'):
            run([text.replace('0x87A08C / 0x802404AC', '0x87A08C')], [family])

    def test_a_table_of_unit_bases_gives_each_function_its_base_plus_its_offset_and_size(self):
        text = ('# Unit 1.11: Based\nTwo rooms carry one unit.\n\n'
                '| function | offset from the instance base | guest code size (bytes) |\n|---|---|---|\n'
                '| `FirstFn` | +0x000 | 32 |\n| `BasedFn` | +0x0F0 | 224 |\n\n'
                '| guest section | instance base (guest address) | room |\n|---|---|---|\n'
                '| 320 | 0x80240000 | tik_07 |\n| 349 | 0x80241780 | - |\n')
        family = {'body': 'OwnNameFn', 'heading': 'Based', 'reader': 'table', 'values': [],
                  'address': 'instance base (guest address)', 'uncounted': 'a test',
                  'offset_pattern': r'\| `BasedFn` \| \+(0x[0-9A-Fa-f]+) \|',
                  'size_pattern': r'\| `BasedFn` \| \+0x[0-9A-Fa-f]+ \| (\d+) \|'}
        files, _ = run([text], [family])
        lines = files['OwnNameFn.inc'].splitlines()
        self.assertEqual([line for line in lines if line.startswith('COPY_ROW')],
                         ['COPY_ROW(320, 0x802400F0)  // tik_07', 'COPY_ROW(349, 0x80241870)'])
        self.assertIn('COPY_SIZE(224)', lines)
        with self.assertRaisesRegex(gen.Failure, "OwnNameFn: no offset from its unit's base"):
            run([text.replace('`BasedFn`', '`OtherFn`')], [dict(family, size_pattern='(224)')])

    def test_a_table_with_a_column_per_copy_gives_each_column_its_own_value(self):
        text = ('# Unit 2.1: Room sparkles\nEvery room carries the routine twice.\n\n'
                '| Section | `spark`, type 2 | `spark`, type 4 |\n|---|---|---|\n'
                '| 681 | 0x80240100 | 0x80240148 |\n| 682 | 0x80240200 | 0x80240248 |\n')
        family = {'body': 'spark', 'heading': 'Room sparkles', 'reader': 'table', 'address': '`spark`, type 2',
                  'values': [], 'address_columns': [('`spark`, type 2', [2]), ('`spark`, type 4', [4])],
                  'own_counts': [(r'Every room carries the routine twice', lambda m: [('kCopies', 0, 0, 4)])]}
        files, _ = run([text], [family])
        self.assertEqual([line for line in files['spark.inc'].splitlines() if line.startswith('COPY_ROW')],
                         ['COPY_ROW(681, 0x80240100, 0x00000002)', 'COPY_ROW(681, 0x80240148, 0x00000004)',
                          'COPY_ROW(682, 0x80240200, 0x00000002)', 'COPY_ROW(682, 0x80240248, 0x00000004)'])

    def test_tables_with_a_column_per_room_give_each_copy_its_rooms_values_and_callees(self):
        text = ('# Unit 2.1: Shared records\n| Item | r_00 (section 681) | r_01 (section 682) |\n|---|---|---|\n'
                '| `Block` record (room data) | 0x80249000 | 0x80248000 |\n'
                '# Unit 2.2: Room routines\nThe two copies are the same routine.\n\n'
                '| Routine | r_00 (section 681) | r_01 (section 682) |\n|---|---|---|\n'
                '| `room_draw` | 0x80240100 | 0x80240110 |\n| `room_init` | 0x80240200 | 0x80240210 |\n\n'
                '| Copy | Guest address | Table |\n|---|---|---|\n'
                '| r_00 (section 681) | 0x80240300 | 0x80242000 |\n| r_01 (section 682) | 0x80240310 | 0x80243000 |\n')
        counted = [(r'The two copies are the same routine', lambda m: [('kCopies', 0, 0, 2)])]
        draw = {'body': 'room_draw', 'heading': 'Room routines', 'reader': 'room_columns', 'values': [],
                'own_counts': counted}
        update = {'body': 'room_update', 'heading': 'Room routines', 'reader': 'room_columns', 'values': ['Table'],
                  'copy_table': True, 'own_counts': counted}
        init = {'body': 'room_init', 'heading': 'Room routines', 'reader': 'room_columns',
                'values': ['`Block` record'], 'also': ['Shared records'], 'callees': ['room_draw', 'room_update'],
                'callees_by_section': ['room_update'], 'own_counts': counted}
        files, _ = run([text], [draw, update, init])
        rows = {name: [line for line in body.splitlines() if line.startswith('COPY_ROW')]
                for name, body in files.items()}
        self.assertEqual(rows['room_draw.inc'],
                         ['COPY_ROW(681, 0x80240100)  // r_00', 'COPY_ROW(682, 0x80240110)  // r_01'])
        self.assertEqual(rows['room_update.inc'], ['COPY_ROW(681, 0x80240300, 0x80242000)  // r_00',
                                                   'COPY_ROW(682, 0x80240310, 0x80243000)  // r_01'])
        # The `Block` record from the other block, the callees from their rows and sections.
        self.assertEqual(rows['room_init.inc'],
                         ['COPY_ROW(681, 0x80240200, 0x80249000, 0x80240100, 0x80240300)  // r_00',
                          'COPY_ROW(682, 0x80240210, 0x80248000, 0x80240110, 0x80240310)  // r_01'])
        for broken, families, error in (
                (text, [draw, dict(init, callees_by_section=[])], 'no row of its callee `room_update`'),
                (text, [draw, init], 'its callee `room_update` is not a family read before it'),
                (text.replace('# Unit 2.1: Shared records', '# Unit 2.1: Other records'), [draw, update, init],
                 'not every block'),
                (text.replace('| `room_init` |', '| `room_draw` |'), [draw], '2 rows of it in one table'),
                (text.replace('0x80240110', '0x8024011G'), [draw], 'cannot read "0x8024011G"'),
                (text.replace('two copies', 'many copies'), [draw], 'room_draw: no count of its copies'),
                (text, [dict(draw, body='room_missing')], 'no table of its copies by room')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([broken], families)

    def test_a_handler_takes_its_copies_from_its_roots_tables_and_its_values_by_room_and_behaviour(self):
        files, review = run([HANDLED_TEXT], [HANDLED])
        rows = [line for line in files['handled_fn.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80240010, 0x80245000)  // abc_01',
                                'COPY_ROW(501, 0x80240020, 0x80246000)  // abc_02',
                                'COPY_ROW(501, 0x80240030, 0x80246100)  // abc_02'])
        self.assertIn('COPY_COUNT(kSections, 0, 0, 2, "2 sections hold a copy")', files['handled_fn.inc'])
        # A room no pair resolves is listed, and a count it would meet with that room's copy is
        # listed, not checked, when the family names the room as without a section; the other
        # counts still hold.
        unresolved = HANDLED_TEXT.replace('| abc_01 | 500 |\n', '')
        without_abc_01 = dict(HANDLED, rooms_without_section=['abc_01'])
        files, review = run([unresolved], [without_abc_01])
        self.assertIn('handled_fn: no section for room abc_01', review)
        self.assertIn('rooms without a section: abc_01', review)
        self.assertNotIn('kSections, 0, 0, 2', files['handled_fn.inc'])
        self.assertIn('Not checked: "2 sections hold a copy": it counts the copies of abc_01 too',
                      files['handled_fn.inc'].replace('\n// ', ' '))
        self.assertIn('COPY_COUNT(kSectionsHolding, 2, 0, 1', files['handled_fn.inc'])
        # Without the family naming the room, the room's missing copy fails the count.
        with self.assertRaisesRegex(gen.Failure, r'counts 2, the copies give 1 \(no section for room abc_01\)'):
            run([unresolved], [HANDLED])
        # Once a table gives the room its section, naming it so is refused.
        with self.assertRaisesRegex(gen.Failure, 'handled_fn: room abc_01 is named as without a section, but a table '
                                                 'gives it section 500'):
            run([HANDLED_TEXT], [without_abc_01])
        extra_values = HANDLED_TEXT.replace('| abc_02 | second | 0x80246100 |',
                                            '| abc_02 | second | 0x80246100 |\n| abc_03 | first | 0x80247000 |')
        for text, error in ((HANDLED_TEXT.replace('| abc_02 | second | 0x80246100 |\n', ''),
                             'no values for room abc_02, second'),
                            (extra_values + '| abc_03 | 502 |\n', 'values for room abc_03, first but no copy there'),
                            (HANDLED_TEXT.replace('| Handler at |\n|---|---|---|---|\n| `abc_02_Other`',
                                                  '| Other at |\n|---|---|---|---|\n| `abc_02_Other`'),
                             'no column "Handler at" in the table of "Second root"'),
                            (HANDLED_TEXT.replace('Two rooms', 'Three rooms'), 'counts 3, the copies give 2')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([text], [HANDLED])

    def test_a_table_of_functions_by_room_gives_each_room_its_copy_and_its_callees(self):
        files, _ = run([ROWED_TEXT], ROWED)
        rows = [line for line in files['RowRoot.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80240900, 0x80240100)  // abc_01',
                                'COPY_ROW(501, 0x80241900, 0x80241100)  // abc_02'])
        self.assertIn('COPY_ROW(501, 0x80241100)  // abc_02', files['step_fn.inc'])
        # Values the block gives by room in a sentence of their own follow the row's callees.
        valued = dict(ROWED[1], room_values=r'(abc_\d+) at (' + gen.HEX + r')')
        text = ROWED_TEXT.replace('Two rooms carry them.', 'Two rooms carry them; tables: abc_01 at 0x80245000, '
                                                             'abc_02 at 0x80246000.')
        files, _ = run([text], [ROWED[0], valued])
        self.assertIn('COPY_ROW(500, 0x80240900, 0x80240100, 0x80245000)  // abc_01', files['RowRoot.inc'])
        with self.assertRaisesRegex(gen.Failure, '0 values given for room abc_02'):
            run([text.replace('abc_02 at', 'abc_03 at')], [ROWED[0], valued])
        # Values from a table of named constants, a column a room.
        named = dict(ROWED[1], named_values=['K2', 'K1'])
        text = ROWED_TEXT.replace('# Unit 4.6', '\n| name | abc_02 | abc_01 | role |\n|---|---|---|---|\n'
                                                '| K1 | 0x8024A000 | 0x80249000 | a |\n'
                                                '| K2 | 0x8024A008 | 0x80249008 | b |\n# Unit 4.6')
        files, _ = run([text], [ROWED[0], named])
        self.assertIn('COPY_ROW(501, 0x80241900, 0x80241100, 0x8024A008, 0x8024A000)  // abc_02',
                      files['RowRoot.inc'])
        with self.assertRaisesRegex(gen.Failure, 'no row of K2 in its table of named values'):
            run([text.replace('| K2 |', '| K3 |')], [ROWED[0], named])
        # One value a room from a passage of another block.
        spanned = dict(ROWED[1], room_value_spans=[('Rooms', r'`test_fn` (abc[^.]*)\.')])
        text = ROWED_TEXT + '`test_fn` abc_01 0x8024B000, abc_02 0x8024C000.\n'
        files, _ = run([text], [ROWED[0], spanned])
        self.assertIn('COPY_ROW(500, 0x80240900, 0x80240100, 0x8024B000)  // abc_01', files['RowRoot.inc'])
        with self.assertRaisesRegex(gen.Failure, 'no value for room abc_02'):
            run([text.replace('abc_02 0x8024C000', 'abc_03 0x8024C000')], [ROWED[0], spanned])

    def test_a_line_of_rooms_gives_each_room_its_copy_its_values_and_its_callees(self):
        lined = {'body': 'LineRoot', 'heading': 'Functions by room', 'reader': 'room_line',
                 'line': r'Copies of the line root: ([^.]*)\.', 'values': [],
                 'room_value_spans': [('Rooms', r'`test_fn` (abc[^.]*)\.')], 'caller': 'LineRoot',
                 'callees': ['step_fn'], 'rooms_without_section': ['abc_09'],
                 'own_counts': [(r'Copies of the line root', lambda m: [('kSectionsHolding', 2, 0, 0)])]}
        text = ROWED_TEXT.replace('Two rooms carry them.', 'Two rooms carry them. Copies of the line root: '
                                  'abc_02 0x80241A00, abc_09 0x80241B00, abc_01 0x80240A00.')
        text += '`test_fn` abc_01 0x8024B000, abc_02 0x8024C000.\n'
        files, review = run([text], [ROWED[0], lined])
        rows = [line for line in files['LineRoot.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80240A00, 0x8024B000, 0x80240100)  // abc_01',
                                'COPY_ROW(501, 0x80241A00, 0x8024C000, 0x80241100)  // abc_02'])
        self.assertIn('LineRoot: no section for room abc_09', review)
        with self.assertRaisesRegex(gen.Failure, 'no line of its copies by room'):
            run([text.replace('Copies of the line root', 'Copies of the root')], [ROWED[0], lined])
        with self.assertRaisesRegex(gen.Failure, 'no value for room abc_02'):
            run([text.replace('abc_02 0x8024C000', 'abc_03 0x8024C000')], [ROWED[0], lined])
        for text, error in ((ROWED_TEXT.replace('`step_fn` (state 13)', '`other_fn`'), 'no row of `step_fn`'),
                            (ROWED_TEXT.replace('| function |', '| name |'), 'no table of functions by room'),
                            (ROWED_TEXT.replace('0x80241100', '0x8024110G'), 'cannot read "0x8024110G"'),
                            (ROWED_TEXT.replace('| abc_02 | 501 |\n', ''), 'counts 2, the copies give 1')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([text], ROWED[1:] if 'other_fn' in text else ROWED)

    def test_a_function_of_one_room_takes_its_callees_from_their_descriptions(self):
        family = {'body': 'OneRoot', 'heading': 'One root', 'reader': 'service_callees',
                  'at': r"function at guest (" + gen.HEX + r") in (\w+)'s overlay",
                  'services': 'Services', 'values': [], 'callees': ['b_fn', 'a_fn'],
                  'own_counts': [(r'one copy', lambda m: [('kCopies', 0, 0, 1)])]}
        text = ("# Unit 5.1: Services\n- `a_fn` (state 0, guest 0x80240100): ...\n- `b_fn` (state 1, guest 0x80240200): ...\n"
                "# Unit 5.2: One root\nA function at guest 0x80240900 in abc_01's overlay; one copy.\n"
                "# Unit 5.3: Rooms\n| Room | Section |\n|---|---|\n| abc_01 | 500 |\n")
        files, _ = run([text], [family])
        self.assertIn('COPY_ROW(500, 0x80240900, 0x80240200, 0x80240100)  // abc_01', files['OneRoot.inc'])
        for broken, error in ((text.replace('`b_fn` (state 1', '`c_fn` (state 1'), 'no address of `b_fn`'),
                              (text.replace('at guest 0x80240900', 'at 0x80240900'), 'no address of its copy'),
                              (text.replace('# Unit 5.1: Services', '# Unit 5.1: Other'), 'no block headed')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([broken], [family])

    def test_a_sentence_of_shapes_gives_each_shape_its_copies_and_values(self):
        family = {'body': 'shaped_fn', 'heading': 'Services', 'reader': 'shape_passages', 'values': ['timer', 'state'],
                  'line': r'^- `other_name`:.*$', 'shapes': r'T = (\d+), S = (\d+) \(([^)]*)\)',
                  'own_counts': [(r'two copies in abc_02', lambda m: [('kInSection', 501, 0, 2)])]}
        text = ("# Unit 6.1: Services\n"
                "- `first_name`: T = 9, S = 9 (abc_01 0x80240900).\n"
                "- `other_name`: two shapes: T = 40, S = 21 (the rooms abc_03, abc_04, and the copies at abc_01 "
                "0x80240100 and abc_02 0x80241100), and T = 30, S = 11 (abc_02 0x80241200, abc_05 0x80241300); "
                "two copies in abc_02.\n"
                "# Unit 6.2: Rooms\n| Room | Section |\n|---|---|\n| abc_01 | 500 |\n| abc_02 | 501 |\n")
        files, review = run([text], [family])
        rows = [line for line in files['shaped_fn.inc'].splitlines() if line.startswith('COPY_ROW')]
        # Rooms named without an address (abc_03, abc_04) are no copies; a room with an address
        # and no section (abc_05) is listed.
        self.assertEqual(rows, ['COPY_ROW(500, 0x80240100, 0x00000028, 0x00000015)  // abc_01',
                                'COPY_ROW(501, 0x80241100, 0x00000028, 0x00000015)  // abc_02',
                                'COPY_ROW(501, 0x80241200, 0x0000001E, 0x0000000B)  // abc_02'])
        self.assertIn('shaped_fn: no section for room abc_05', review)
        for broken, changed, error in (
                (text.replace('- `other_name`:', '- `other_name` is'), family, 'no sentence that tells its shapes'),
                (text.replace('T = 40', 'T = 4O').replace('T = 30', 'T = 3O'), family, 'no copy in the sentence'),
                (text, dict(family, values=['timer']), 'a shape gives 2 values, not 1'),
                (text.replace('0x80241200, abc_05', 'abc_05'), family, 'counts 2, the copies give 1')):
            with self.assertRaisesRegex(gen.Failure, error):
                run([broken], [changed])

    def test_a_missing_family_or_value_column_fails(self):
        with self.assertRaisesRegex(gen.Failure, 'blocks headed'):
            run([LIST_TEXT], [LISTED, TABLED])
        with self.assertRaisesRegex(gen.Failure, 'no table of copies'):
            run([TABLE_TEXT], [dict(TABLED, values=['Speed'])])

    def test_check_mode_compares_with_the_kept_files(self):
        with tempfile.TemporaryDirectory() as out:
            source = os.path.join(out, 'text.md')
            with open(source, 'w') as f:
                f.write(LIST_TEXT)
            saved = gen.FAMILIES
            gen.FAMILIES = [LISTED]
            try:
                self.assertEqual(gen.main(['--out', out, source]), 0)
                self.assertEqual(gen.main(['--out', out, '--check', source]), 0)
                kept = os.path.join(out, 'ListedFn.inc')
                with open(kept, 'a') as f:
                    f.write('// edited\n')
                self.assertEqual(gen.main(['--out', out, '--check', source]), 1)
            finally:
                gen.FAMILIES = saved


    def test_captions_pick_each_functions_table_and_the_introduction_counts_them(self):
        intro = ('# Overview\nThe behaviour is room code: 2 room overlays each carry their own copy of the root and its '
                 'handlers (3 copies of each; abc_01 carries two).\n')
        table = '| Room | Guest section | Guest address | Called by |\n|---|---|---|---|\n'
        part = ('# Unit 4.7: Two handlers\nCopies of `first_fn`. Each room carries it.\n\n' + table +
                '| abc_01 | 500 | 0x80240100 | `Root` |\n| abc_01 | 500 | 0x80240900 | `Root_Intro` |\n'
                '| abc_02 | 501 | 0x80240100 | `Root` |\n\nCopies of `second_fn`. Each room carries it.\n\n' + table +
                '| abc_01 | 500 | 0x80240200 | `Root` |\n| abc_01 | 500 | 0x80240A00 | `Root_Intro` |\n'
                '| abc_02 | 501 | 0x80240300 | `Root` |\n')
        families = [{'body': name, 'heading': 'Two handlers', 'reader': 'table', 'values': [],
                     'table_after': f'Copies of `{name}`.', 'counted_in': ['Overview'],
                     'own_counts': gen.PATROL_ROOMS} for name in ('first_fn', 'second_fn')]
        files, _ = run([intro + part], families)
        rows = {name: [line for line in files[name + '.inc'].splitlines() if line.startswith('COPY_ROW')]
                for name in ('first_fn', 'second_fn')}
        self.assertEqual(rows['first_fn'], ['COPY_ROW(500, 0x80240100)  // abc_01', 'COPY_ROW(500, 0x80240900)  // abc_01',
                                            'COPY_ROW(501, 0x80240100)  // abc_02'])
        self.assertEqual(rows['second_fn'], ['COPY_ROW(500, 0x80240200)  // abc_01',
                                             'COPY_ROW(500, 0x80240A00)  // abc_01',
                                             'COPY_ROW(501, 0x80240300)  // abc_02'])
        counts = [line.split(', "')[0] for line in files['second_fn.inc'].splitlines()
                  if line.startswith('COPY_COUNT')]
        self.assertEqual(counts, ['COPY_COUNT(kCopies, 0, 0, 3', 'COPY_COUNT(kSections, 0, 0, 2',
                                  'COPY_COUNT(kSectionsHolding, 2, 0, 1', 'COPY_COUNT(kSectionsHolding, 3, 0, 0'])
        with self.assertRaisesRegex(gen.Failure, 'second_fn: .*counts 3, the copies give 2'):
            run([intro + part.replace('| abc_02 | 501 | 0x80240300 | `Root` |\n', '')], families)
        with self.assertRaisesRegex(gen.Failure, 'no "Copies of `second_fn`." before its table'):
            run([intro + part.replace('Copies of `second_fn`.', 'Copies of the second.')], families)

    def test_a_room_with_two_roots_pairs_each_with_its_callees_by_name(self):
        root = ('# Unit 4.8: Two roots\nCopies.\n\n| room | guest section | guest address | name |\n|---|---|---|---|\n'
                '| abc_01 | 500 | 0x80241000 | `Root` |\n| abc_01 | 500 | 0x80245000 | `Root_Intro` |\n'
                '| abc_02 | 501 | 0x80241000 | `Root` |\nCopies: 3, one row each.\n')
        by_column = ('# Unit 4.9: Column step\n| Room | Guest section | Guest address | Called as state 1 by |\n'
                     '|---|---|---|---|\n| abc_01 | 500 | 0x80240100 | `Root` |\n'
                     '| abc_01 | 500 | 0x80244100 | `Root_Intro` |\n| abc_02 | 501 | 0x80240100 | `Root` |\n'
                     'Copies: 3, one row each.\n')
        by_sentence = ('# Unit 4.10: Sentence step\nCopies: 3, one row each.\nCopies (section, guest address), 3 in '
                       'all: 500 0x80240200; 500 0x80244200; 501 0x80240200.\n\nIn section 500 the copy at 0x80244200 serves `Root_Intro` and the one at '
                       '0x80240200 serves `Root`.\n')
        by_cell = ('# Unit 4.11: Cell step\nCopies: 3, one row each.\nCopies (section, guest address), 3 in all: '
                   '500 0x80240300; 500 0x80244300; 501 0x80240300.\n\n'
                   '| Behaviour root | Copies it calls (sections) |\n|---|---|\n'
                   '| `Root` | 500 (both copies: 0x80240300 for `Root`, 0x80244300 for `Root_Intro`), 501 |\n')
        families = [{'body': 'column_step', 'heading': 'Column step', 'reader': 'table', 'values': []},
                    *[{'body': name, 'heading': heading, 'reader': 'pair_lists', 'values': []}
                      for name, heading in (('sentence_step', 'Sentence step'), ('cell_step', 'Cell step'))],
                    {'body': 'Root', 'heading': 'Two roots', 'reader': 'table', 'values': [], 'caller': 'Root',
                     'caller_column': 'name', 'callees': ['column_step', 'sentence_step', 'cell_step']}]
        files, _ = run([root + by_column + by_sentence + by_cell], families)
        rows = [line for line in files['Root.inc'].splitlines() if line.startswith('COPY_ROW')]
        self.assertEqual(rows, ['COPY_ROW(500, 0x80241000, 0x80240100, 0x80240200, 0x80240300)  // abc_01',
                                'COPY_ROW(500, 0x80245000, 0x80244100, 0x80244200, 0x80244300)  // abc_01',
                                'COPY_ROW(501, 0x80241000, 0x80240100, 0x80240200, 0x80240300)  // abc_02'])
        with self.assertRaisesRegex(gen.Failure, '0 copies of `sentence_step` for section 500 \\(called by Root_Intro\\)'):
            run([root + by_column + by_sentence.replace('serves `Root_Intro`', 'serves `Other`') + by_cell], families)

# Two blocks that give a function of one name with two bodies: a unit of two
# functions at fixed offsets from a base in three rooms, and one function of the same
# name placed on its own. Only the second has a family.
UNIT_TEXT = """# Unit 50.901: Shared unit
Subsystem: Room overlay shared functions 3. Builds on: none. Used by: none.
- `posted_word`: a 32-bit word in the room overlay's data.

| function | offset from the instance base | guest code size (bytes) |
|---|---|---|
| `ClearWord` | +0x000 | 32 |
| (a function told elsewhere) | +0x020 | 20 |
| `GetPointAhead` | +0x034 | 164 |

| guest section | instance base (guest address) | instance base (cartridge offset) | room |
|---|---|---|---|
| 307 | 0x80240000 | 0x7EAD10 | mac_00 |
| 349 | 0x80240030 | 0x8EBE50 | kmr_20 |
| 349 | 0x80241780 | 0x8ED5A0 | kmr_20 |

| section | room | `PostWord` | `posted_word` |
|---|---|---|---|
| 310 | - | 0x80240400 | 0x80248000 |
# Unit 56.902: Point functions
Subsystem: Room overlay shared functions 9. Builds on: none. Used by: none.

| name | what it does | placements (section at guest address) |
|---|---|---|
| `GetPointAhead` | another body of the same name | 401 at 0x80240100, 402 at 0x80240100 and 0x80240200 |

- `SpinOnce`: turns once. Placed in sections 403 at 0x80240300 and 404 at 0x80240310.
Copies (section, guest address), 2 in all: 405 0x80240500; 406 0x80240600.
Copies of `Flash` (no constant differs): section 407 at 0x80240700 (ROM 0x71AA2C), section 408 at 0x80240800.

| Routine | section 409, abc_01 | section 410 |
|---|---|---|
| `DrawCutout` | 0x80240900 | 0x80241000 |
| `cutout_table` | 0x80249000 | 0x8024A000 |

Copies, all 204 bytes, by section and guest address: section 411: 0x80241100, 0x80241200; section 412: 0x80241300.
Start addresses per copy of the word list (data): section 413: 0x80249990.
- section 414 at 0x80241400 (jump table at 0x80249400);
- `PlaceNpc`: 415 at 0x80241500, 416 at 0x80241600.

| function | abc_01 | abc_02 |
|---|---|---|
| `Root` (root) | 0x80241700 | 0x80241800 |
# Unit 1.8: Rooms
| Room | Section |
|---|---|
| abc_01 | 417 |
| abc_02 | 418 |
# Unit 1.7: A description of another subsystem
| section | guest address |
|---|---|
| 307 | 0x80249990 |
"""

POINT_AHEAD = {'body': 'GetPointAhead', 'heading': 'Point functions', 'reader': 'placements', 'values': []}


class Gaps(unittest.TestCase):
    def gaps(self, families, registered=frozenset()):
        saved = gen.FAMILIES
        gen.FAMILIES = families
        try:
            found = []
            _, review = gen.generate([UNIT_TEXT], registered, found)
            return {f'{s}.{n}': (has_family, placements, missing) for s, n, _, has_family, placements, missing
                    in found}, review
        finally:
            gen.FAMILIES = saved

    def test_placements_are_counted_by_section_and_address_never_by_name(self):
        gaps, review = self.gaps([POINT_AHEAD])
        # Three instances at 307 0x80240000, 349 0x80240030, 349 0x80241780, each with its
        # two functions at +0x000 and +0x034 (the +0x020 row is no function of the block's
        # own); `PostWord` at 310 0x80240400, its data word left out. The family of the
        # same name in the other block holds none of them.
        unit = [(307, 0x80240000), (307, 0x80240034), (310, 0x80240400), (349, 0x80240030), (349, 0x80240064),
                (349, 0x80241780), (349, 0x802417B4)]
        self.assertEqual(gaps['50.901'], (False, set(unit), unit))
        # Only the function of its first table has a family.
        has_family, placements, missing = gaps['56.902']
        self.assertTrue(has_family)
        # Its own table, a placement sentence, a list of pairs, a sentence of copies by
        # section, a table with a column per section (its data row left out), lists by
        # section, one placement a line, a function's line and a table with a column per
        # room (sections 417 and 418 from the rooms' table); the data word's list is none.
        later = [(403, 0x80240300), (404, 0x80240310), (405, 0x80240500), (406, 0x80240600), (407, 0x80240700),
                 (408, 0x80240800), (409, 0x80240900), (410, 0x80241000), (411, 0x80241100), (411, 0x80241200),
                 (412, 0x80241300), (414, 0x80241400), (415, 0x80241500), (416, 0x80241600), (417, 0x80241700),
                 (418, 0x80241800)]
        self.assertEqual(placements, {(401, 0x80240100), (402, 0x80240100), (402, 0x80240200)} | set(later))
        self.assertEqual(missing, later)
        self.assertNotIn('1.7', gaps)
        self.assertIn('gap: 50.901 "Shared unit": no family; 7 of 7 placements in no family: 307 at 0x80240000, '
                      '307 at 0x80240034, 310 at 0x80240400, 349 at 0x80240030, 349 at 0x80240064, '
                      '349 at 0x80241780, 349 at 0x802417B4', review)
        self.assertIn('gaps of subsystem 50: 1 of 1 blocks without a family, 7 placements in no family', review)
        self.assertIn('gaps of subsystem 56: 0 of 1 blocks without a family, 16 placements in no family', review)

    def test_placements_the_build_registers_as_its_own_code_are_no_gaps(self):
        unit = {(307, 0x80240000), (307, 0x80240034), (310, 0x80240400), (349, 0x80240030), (349, 0x80240064),
                (349, 0x80241780), (349, 0x802417B4)}
        gaps, review = self.gaps([POINT_AHEAD], unit | {(403, 0x80240300), (407, 0x80240700), (408, 0x80240800),
                                                        (409, 0x80240900), (410, 0x80241000), (411, 0x80241100),
                                                        (411, 0x80241200), (412, 0x80241300), (414, 0x80241400),
                                                        (415, 0x80241500), (416, 0x80241600), (417, 0x80241700),
                                                        (418, 0x80241800)})
        self.assertEqual(gaps['50.901'][2], [])
        self.assertEqual(gaps['56.902'][2], [(404, 0x80240310), (405, 0x80240500), (406, 0x80240600)])
        self.assertIn('gap: 50.901 "Shared unit": no family; 0 of 7 placements in no family (each held by another '
                      'family or registered as code of its own)', review)

    def test_a_description_without_placements_has_a_family_only_where_a_family_reads_it_or_the_list_says(self):
        texts = ('# Unit 45.903: Room AI root frame\nEvery root follows one frame.\n'
                 '# Unit 45.904: Avoid-player flee planning\nThe handler plans a flight.\n'
                 '# Unit 45.905: Shared words\nThe words the roots read.\n'
                 '# Unit 45.906: A handler told alone\nIts copies are in the root\'s table.\n')
        saved = gen.FAMILIES
        # The listed flee handler has no family here: it stays a gap.
        gen.FAMILIES = [dict(POINT_AHEAD, also=['Shared words'])]
        try:
            found = []
            gen.generate([UNIT_TEXT + texts], frozenset(), found)
        finally:
            gen.FAMILIES = saved
        gaps = {f'{s}.{n}': gap for gap in found for s, n in [gap[:2]]}
        self.assertEqual({number: (gap[3], gen.is_gap(gap)) for number, gap in gaps.items() if number.startswith('45')},
                         {'45.903': (True, False), '45.904': (False, True), '45.905': (True, False),
                          '45.906': (False, True)})

    def test_functions_at_one_address_in_every_listed_section_are_placed_in_each(self):
        text = ('# Unit 46.907: Shared battle functions\n'
                'Copies. In every one of the 2 item overlays `GiveRefund` is registered at guest 0x802A1000 and '
                '`RemoveRefundHud` directly behind it at guest 0x802A11D4.\n\n'
                '| Section | `refund_hud_id` |\n|---|---|\n| 229 | 0x802A2410 |\n| 230 | 0x802A1D70 |\n\n'
                '| Function | Guest address in each of sections 293-295 | Guest code size (bytes) |\n|---|---|---|\n'
                '| `SpawnSparkles` | 0x802A1000 | 172 |\n\n'
                '| Line style | Mover | end_00 (section 681) | end_01 (section 682) |\n|---|---|---|---|\n'
                '| entry | `draw_char_fade_in` | 0x80240EB0 | 0x80240EC0 |\n')
        saved = gen.FAMILIES
        gen.FAMILIES = []
        try:
            found = []
            gen.generate([text], frozenset(), found)
        finally:
            gen.FAMILIES = saved
        # Two functions in each of the table's two sections (the hud id is data), one in
        # each of sections 293, 294 and 295, and the mover in each room's section.
        self.assertEqual(found[0][4], {(229, 0x802A1000), (229, 0x802A11D4), (230, 0x802A1000), (230, 0x802A11D4),
                                       (293, 0x802A1000), (294, 0x802A1000), (295, 0x802A1000), (681, 0x80240EB0),
                                       (682, 0x80240EC0)})

    def test_functions_that_lie_at_room_addresses_are_placed_and_data_columns_of_tables_are_not(self):
        text = ('# Unit 45.909: Caster states\n'
                '| room | section |\n|---|---|\n| kpa_61 | 473 |\n| kpa_102 | 485 |\n\n'
                'The shared functions used by these rooms lie at: `cast_begin` kpa_61 0x802411C4, '
                'kpa_102 0x80242410; `can_cast` kpa_61 0x80240AE4.\n\n'
                '| room | section | guest address of the root | guest address of the jump table |\n|---|---|---|---|\n'
                '| kpa_61 | 473 | 0x80240BF0 | 0x80242EB8 |\n\n'
                '| room | section | guest address of the step | guest address of the wall-test size factor | '
                'step-9 table guest address |\n|---|---|---|---|---|\n| kpa_102 | 485 | 0x80240230 | 0x80242EB0 | '
                '0x802441A8 |\n')
        saved = gen.FAMILIES
        gen.FAMILIES = []
        try:
            found = []
            gen.generate([text], frozenset(), found)
        finally:
            gen.FAMILIES = saved
        # A three-digit room's pair counts as a two-digit one's; the jump table, the size
        # factor and the step table are the rooms' data.
        self.assertEqual(found[0][4], {(473, 0x802411C4), (485, 0x80242410), (473, 0x80240AE4), (473, 0x80240BF0),
                                       (485, 0x80240230)})

    def test_a_description_no_text_places_is_listed_with_its_reason_and_is_no_gap(self):
        text = '# Unit 43.910: Guard behaviour\nThe guard keeps its post.\n'
        saved = gen.FAMILIES
        gen.FAMILIES = []
        try:
            found = []
            _, review = gen.generate([text], frozenset(), found)
        finally:
            gen.FAMILIES = saved
        self.assertFalse(gen.is_gap(found[0]))
        self.assertIn(f'unplaced: 43.910 "Guard behaviour": {gen.PLACED_NOWHERE["Guard behaviour"]}', review)
        self.assertIn('gaps of subsystem 43: 0 of 1 blocks without a family, 1 placed by no list, '
                      '0 placements in no family', review)

    def test_the_addresses_of_statics_told_in_a_table_of_statics_are_no_placements(self):
        text = ('# Unit 51.908: Room effect pair\n'
                '| static | type | written by |\n|---|---|---|\n'
                '| `pair_lead_effect` | guest address of an `EffectObject` | `SpawnPair` |\n\n'
                '| guest section | `SpawnPair` |\n|---|---|\n| 307 | 0x80240100 |\n\n'
                '| guest section | `pair_lead_effect` |\n|---|---|\n| 307 | 0x80255B90 |\n')
        saved = gen.FAMILIES
        gen.FAMILIES = []
        try:
            found = []
            gen.generate([text], frozenset(), found)
        finally:
            gen.FAMILIES = saved
        # The function's copy is a placement; the static's word in the second table is not.
        self.assertEqual(found[0][4], {(307, 0x80240100)})

    def test_the_symbol_table_gives_the_registered_functions_and_complete_fails_on_a_gap(self):
        with tempfile.TemporaryDirectory() as out:
            source, symbols = os.path.join(out, 'text.md'), os.path.join(out, 'guest_symbols.tsv')
            with open(source, 'w') as f:
                f.write(UNIT_TEXT)
            # Function rows count; a data row and a pending row at a placement do not.
            rows = ['section\taddress\tname\tkind\towner\tdeclared\tprototype\ttype']
            for section, address in ((307, 0x80240000), (307, 0x80240034), (349, 0x80240030), (349, 0x80240064),
                                     (349, 0x80241780), (349, 0x802417B4), (403, 0x80240300), (404, 0x80240310),
                                     (405, 0x80240500), (407, 0x80240700), (408, 0x80240800), (409, 0x80240900),
                                     (410, 0x80241000), (411, 0x80241100), (411, 0x80241200), (412, 0x80241300),
                                     (414, 0x80241400), (415, 0x80241500), (416, 0x80241600), (417, 0x80241700),
                                     (418, 0x80241800)):
                rows.append(f'{section}\t0x{address:08X}\tf\tfunction\towner\tf.cpp:1\t\t')
            rows.append('406\t0x80240600\tw\tdata\towner\tf.cpp:2\tdata/owner.h\tu32')
            rows.append('310\t0x80240400\tp\tpending\towner\tp.h:1\t\t')
            with open(symbols, 'w') as f:
                f.write('\n'.join(rows) + '\n')
            registered = gen.read_registered(symbols)
            self.assertEqual(len(registered), 21)
            self.assertNotIn((406, 0x80240600), registered)
            self.assertNotIn((310, 0x80240400), registered)
            saved = gen.FAMILIES
            gen.FAMILIES = [POINT_AHEAD]
            try:
                self.assertEqual(gen.main(['--out', out, source]), 0)
                self.assertEqual(gen.main(['--out', out, '--complete', '--symbols', symbols, source]), 1)
                with open(symbols, 'a') as f:
                    f.write('310\t0x80240400\tPostWord\tscript_native\towner\tf.cpp:3\t\t\n'
                            '406\t0x80240600\tg\tfunction\towner\tf.cpp:4\t\t\n')
                self.assertEqual(gen.main(['--out', out, '--complete', '--symbols', symbols, source]), 0)
            finally:
                gen.FAMILIES = saved


class KeptData(unittest.TestCase):
    @unittest.skipUnless(os.environ.get('COPY_TABLE_ADDRESS_LISTS'),
                         'COPY_TABLE_ADDRESS_LISTS names no folder of address lists')
    def test_the_address_lists_give_the_kept_data_exactly(self):
        texts = sorted(glob.glob(os.path.join(os.environ['COPY_TABLE_ADDRESS_LISTS'], '*.md')))
        result = subprocess.run([sys.executable, os.path.join(HERE, 'make_copy_tables.py'), '--check', '--out',
                                 os.path.join(ROOT, 'guest', 'common', 'data', 'copies')] + texts,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == '__main__':
    unittest.main()
