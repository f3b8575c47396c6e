#!/usr/bin/env python3
"""Writes the game's table of code sections (guest/common/data/code_sections.inc).

The table holds, per code section of the game, its cartridge start, its size, its load
address and its number among all sections of the image, where each is known, with the
catalogue that binds the rest at start-up and what in the game gives each fact (the code
that loads the section, a function's place in it). This script reads the facts from the
section lists given on the command line, with the facts that follow from a function's
cartridge offset and guest address and those it holds itself (STATED), checks that no
two facts about one row disagree, and writes one row per section.

    python3 tools/section_table/make_code_sections.py --out guest/common/data/code_sections.inc LIST...

It prints a review of what it found: disagreeing facts (the run fails), and per family
how many rows have a start and a size. The output is reviewed and kept in the
repository; the build never runs this script.
"""

import argparse
import collections
import re
import sys

HEX = r'0x[0-9A-Fa-f]+'

# The families of code sections by number, their load address (None: each row has its
# own) and the catalogue of the cartridge image that binds rows the table cannot.
FAMILIES = [
    (0, 0, 'kMain', 0x80025C00, 'kNone'),
    (1, 5, 'kResident', None, 'kNone'),
    (6, 7, 'kMenu', 0x80242BA0, 'kSegmentDescriptors'),
    (8, 8, 'kBattle', 0x8023E000, 'kNone'),
    (9, 13, 'kUnassigned', None, 'kNone'),
    (14, 24, 'kFieldPartner', 0x802BD100, 'kNone'),
    (25, 25, 'kFieldItem', 0x802C0000, 'kNone'),
    (26, 26, 'kEffectLibrary', 0xE0200000, 'kNone'),
    (27, 153, 'kEffect', None, 'kEffectCatalogue'),
    (154, 154, 'kBattleMenu', 0x802A1000, 'kNone'),
    (155, 177, 'kActionCommand', 0x802A9000, 'kNone'),
    (178, 219, 'kBattleArea', 0x80218000, 'kBattleAreaTable'),
    (220, 228, 'kBattlePartner', 0x80238000, 'kNone'),
    (229, 304, 'kBattleMove', 0x802A1000, 'kBattleMoveTables'),
    (305, 305, 'kMapScript', 0x80280000, 'kNone'),
    (306, 686, 'kRoom', 0x80240000, 'kRoomTable'),
    (687, 690, 'kFieldIcon', 0x802B7000, 'kNone'),
    (691, 708, 'kPlayerAction', 0x802B6000, 'kNone'),
    (709, 711, 'kEntityKind', 0x802BAE00, 'kNone'),
    (712, 731, 'kUnassigned', None, 'kNone'),
]

# An effect overlay's load address is the one its row states where the input gives it,
# else the one the effect catalogue names at start-up: an address computed from the effect's id is no fact (the
# overlays of effects 0x77 to 0x86 lie 14 pages above it).

# Facts of the table in forms the general readers below do not take apart, each with
# what gives it and the evidence the input must hold (a pattern), so that a fact kept
# here cannot outlive its evidence.
#   (section, field, value, what gives it, evidence)
STATED = [
    (0, 'rom', 0x1000, 'main section row', r'main section starts at ROM 0x1000'),
    (0, 'size', 0x749B0, 'main section row', r'is 0x749B0 bytes long'),
    # The main section is the image's first section; its index was 0 since the first
    # declaration of its row.
    (0, 'index', 0, 'main section row', r'main section starts at ROM 0x1000'),
    (1, 'rom', 0x759B0, 'boot-time segment copies', r'0x759B0 to 0xA5DD0 \| 0x800DC500'),
    (1, 'size', 0x30420, 'boot-time segment copies', r'0x759B0 to 0xA5DD0 \| 0x800DC500 \| 0x30420'),
    (1, 'address', 0x800DC500, 'boot-time segment copies', r'0x759B0 to 0xA5DD0 \| 0x800DC500'),
    (2, 'rom', 0xA5DD0, 'boot-time segment copies', r'0xA5DD0 to 0xE79B0 \| 0x8010F6D0'),
    (2, 'size', 0x41BE0, 'boot-time segment copies', r'0xA5DD0 to 0xE79B0 \| 0x8010F6D0 \| 0x41BE0'),
    (2, 'address', 0x8010F6D0, 'boot-time segment copies', r'0xA5DD0 to 0xE79B0 \| 0x8010F6D0'),
    (3, 'rom', 0xE79B0, 'boot-time segment copies', r'0xE79B0 to 0xFEE30 \| 0x802C3000'),
    (3, 'size', 0x17480, 'boot-time segment copies', r'0xE79B0 to 0xFEE30 \| 0x802C3000 \| 0x17480'),
    (3, 'address', 0x802C3000, 'boot-time segment copies', r'0xE79B0 to 0xFEE30 \| 0x802C3000'),
    (4, 'rom', 0xFEE30, 'boot-time segment copies', r'0xFEE30 to 0x102610 \| 0x802DBD40'),
    (4, 'size', 0x37E0, 'boot-time segment copies', r'0xFEE30 to 0x102610 \| 0x802DBD40 \| 0x37E0'),
    (4, 'address', 0x802DBD40, 'boot-time segment copies', r'0xFEE30 to 0x102610 \| 0x802DBD40'),
    (5, 'rom', 0x102610, 'boot-time segment copies', r'0x102610 to 0x10CC10 \| 0x802E0D90'),
    (5, 'size', 0xA600, 'boot-time segment copies', r'0x102610 to 0x10CC10 \| 0x802E0D90 \| 0xA600'),
    (5, 'address', 0x802E0D90, 'boot-time segment copies', r'0x102610 to 0x10CC10 \| 0x802E0D90'),
    (8, 'rom', 0x16C8E0, 'battle code load in state_step_battle', r'ROM 0x16C8E0\.\.0x1CC310 to guest 0x8023E000'),
    (8, 'size', 0x1CC310 - 0x16C8E0, 'battle code load in state_step_battle',
     r'ROM 0x16C8E0\.\.0x1CC310 to guest 0x8023E000'),
    (195, 'address', 0x80231000, 'battle areas loaded apart', r'but for sections 195 to 197, loaded at 0x80231000'),
    (196, 'address', 0x80231000, 'battle areas loaded apart', r'but for sections 195 to 197, loaded at 0x80231000'),
    (197, 'address', 0x80231000, 'battle areas loaded apart', r'but for sections 195 to 197, loaded at 0x80231000'),
    (13, 'size', 240, 'section 13 entry points', r'Guest section 13 is a 240-byte code block at guest 0x802B2000'),
    (253, 'size', 0x15C0, 'item overlay s253',
     r'guest section 253, loaded at the move and item overlay address 0x802A1000, 0x15C0 bytes'),
    (13, 'address', 0x802B2000, 'section 13 entry points',
     r'Guest section 13 is a 240-byte code block at guest 0x802B2000'),
    # The effect overlays whose section's number the input does not give lie in the
    # catalogue's order of the effects with code: 0x01, 0x06, 0x07, 0x08, 0x09, then
    # 0x0a in section 32.
    (27, 'address', 0xE0002000, 'the radial burst overlay', r'Effect 0x01 \(overlay at guest 0xE0002000\)'),
    (28, 'address', 0xE000C000, 'the landing dust overlay', r'Landing dust \(effect 0x06, overlay at guest 0xE000C000\)'),
    (29, 'address', 0xE000E000, 'the dust puff overlay', r'Effect 0x07 \(overlay at guest 0xE000E000\)'),
    (30, 'address', 0xE0010000, 'the scattering fragments overlay', r'Effect 0x08 \(overlay at guest 0xE0010000\)'),
    (31, 'address', 0xE0012000, 'the sliding fragment overlay', r'Effect 0x09 \(overlay at guest 0xE0012000\)'),
    (26, 'rom', 0x325AD0, 'effect library load in reset_effect_system', r'ROM 0x325AD0 to 0x326410 \(0x940 bytes\)'),
    (26, 'size', 0x940, 'effect library load in reset_effect_system', r'ROM 0x325AD0 to 0x326410 \(0x940 bytes\)'),
    (154, 'rom', 0x415D90, 'battle state 12 menu load', r'cartridge range 0x415D90 to 0x4219F0, loaded at guest 0x802A1000'),
    (154, 'size', 0x4219F0 - 0x415D90, 'battle state 12 menu load',
     r'cartridge range 0x415D90 to 0x4219F0, loaded at guest 0x802A1000'),
    (305, 'rom', 0x7E0E80, 'load_map_script_overlay', r'ROM 0x7E0E80 to 0x7E73A0, linked at guest 0x80280000'),
    (305, 'size', 0x7E73A0 - 0x7E0E80, 'load_map_script_overlay',
     r'ROM 0x7E0E80 to 0x7E73A0, linked at guest 0x80280000'),
    # entity_kind_code_load copies one of three ranges by area; section 711 is the one
    # of areas 10 and 16, and the three lie in section order on the cartridge.
    (709, 'rom', 0xE2B530, 'entity_kind_code_load', r'otherwise 0xE2B530\.\.0xE2D730'),
    (709, 'size', 0xE2D730 - 0xE2B530, 'entity_kind_code_load', r'otherwise 0xE2B530\.\.0xE2D730'),
    (710, 'rom', 0xE2D730, 'entity_kind_code_load', r'the cartridge range 0xE2D730\.\.0xE2F750'),
    (710, 'size', 0xE2F750 - 0xE2D730, 'entity_kind_code_load', r'the cartridge range 0xE2D730\.\.0xE2F750'),
    (711, 'rom', 0xE2F750, 'entity_kind_code_load', r'loads section 711 for the areas 10 and 16'),
    (711, 'size', 0xE31530 - 0xE2F750, 'entity_kind_code_load', r'10 and 16 0xE2F750\.\.0xE31530'),
]


class Facts:
    def __init__(self):
        self.by_row = collections.defaultdict(list)  # (section, field) -> [(value, source, where)]

    def add(self, section, field, value, source, where):
        if 0 <= section < 732:
            self.by_row[(section, field)].append((value, source, where))

    def values(self, section, field):
        return sorted(set(v for v, s, w in self.by_row.get((section, field), [])))

    def sources(self, section, field):
        return sorted(set(s for v, s, w in self.by_row.get((section, field), [])))


def hx(text):
    return int(text, 16)


# Statements about one section: "section N: ROM offset X, loaded at guest Y, Z bytes",
# "guest section N (cartridge offset X, size Y, loaded at guest Z)" and their kin.
ANCHOR = re.compile(r'\b(?:guest |code )?[Ss]ection (\d{1,3})\b(?![\d.])')
CLAUSE_END = re.compile(r'\)| and |\.\s|\.$|\||\(code |: code |; code|code first|, code |\bits functions|Its functions|Functions')
LABELS = [
    ('rom', re.compile(r'(?:ROM|cartridge) (?:offset|start) (' + HEX + ')')),
    ('address', re.compile(r'(?:loaded at(?: guest)?|overlay at(?= 0xE0)|guest address|vram|load address|linked at(?: guest)?|'
                           r'both load at guest|both loaded at guest) (' + HEX + ')')),
    ('size', re.compile(r'(?:size (' + HEX + r')|(?<![\w])(' + HEX + r') bytes)')),
    ('index', re.compile(r'section(?:-| )(?:table )?index (\d+)')),
]


def read_statements(facts, line, where):
    anchors = list(ANCHOR.finditer(line))
    for i, m in enumerate(anchors):
        section = int(m.group(1))
        end = CLAUSE_END.search(line, m.end())
        end = end.start() if end else len(line)
        following = anchors[i + 1].start() if i + 1 < len(anchors) else len(line)
        clause = line[m.end():min(end, following, m.end() + 220)]
        pair = re.match(r'\s+at (' + HEX + r') \((?:ROM|cartridge) offset (' + HEX + r')\)', line[m.end():])
        if pair:
            name = re.findall(r'`([^`]+)`', line[:m.start()])
            facts.add(section, 'pair', (hx(pair.group(1)), hx(pair.group(2)), name[-1] if name else None), '', where)
            continue
        for field, pattern in LABELS:
            found = pattern.search(clause)
            if found:
                value = [g for g in found.groups() if g][0]
                facts.add(section, field, int(value, 0), 'section', where)
        both = re.search(r'both (?:load|loaded) at guest (' + HEX + ')', line[m.end():m.end() + 400])
        if both:
            facts.add(section, 'address', hx(both.group(1)), 'section', where)


# Lists of ranges: "691 0xe23260..0xe236e0" and "687 (0xe20110..0xe20eb0)".
RANGE = re.compile(r'(?<![\w.])(\d{1,3}) \(?(' + HEX + r')\s*(?:\.\.|-)\s*(' + HEX + r')\)?')


def read_ranges(facts, line, where):
    if not re.search(r'\bsections?\b', line, re.I):
        return
    for m in RANGE.finditer(line):
        section, start, end = int(m.group(1)), hx(m.group(2)), hx(m.group(3))
        if 0x1000 <= start < 0x4000000 and end > start:
            facts.add(section, 'rom', start, 'section', where)
            facts.add(section, 'size', end - start, 'section', where)


def cells(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]


ROM_COLUMN = re.compile(r'cartridge offset|rom offset|cartridge range|rom range|rom start|cartridge start')
ROM_WORDS = re.compile(r'\s*(cartridge offset|rom offset)\s*')
ADDRESS_WORDS = re.compile(r'\s*(guest address|guest addr|address)\s*')


# One cell that holds a row's section, cartridge start and size: "668, 0xDB22C0, 0x5650".
SECTION_START_SIZE = re.compile(r'^s?(\d{1,3}),\s*(' + HEX + r'),\s*(' + HEX + r')$')


def read_table(facts, head, rows, name):
    low = [h.lower() for h in head]
    for k, h in enumerate(low):
        if not re.match(r'^(?:guest )?section, (?:cartridge|rom) offset, size$', h):
            continue
        for line, row in rows:
            found = SECTION_START_SIZE.match(row[k].strip('` ')) if len(row) == len(head) else None
            if found:
                where = '%s:%d' % (name, line)
                facts.add(int(found.group(1)), 'rom', hx(found.group(2)), 'section', where)
                facts.add(int(found.group(1)), 'size', hx(found.group(3)), 'section', where)
    section_columns = [k for k, h in enumerate(low)
                       if re.search(r'\bsection\b', h) and 'offset' not in h and 'address' not in h]
    if not section_columns:
        return
    sc = section_columns[0]
    rom_columns = [k for k, h in enumerate(low) if ROM_COLUMN.search(h)]
    size_columns = [k for k, h in enumerate(low) if h in ('size', 'size (bytes)', 'bytes', 'image size')]
    for line, row in rows:
        if len(row) != len(head):
            continue
        number = re.match(r'^s?(\d{1,3})$', row[sc].strip('` '))
        if not number:
            continue
        section = int(number.group(1))
        where = '%s:%d' % (name, line)
        row_name = re.findall(r'`([^`]+)`', ' '.join(row))
        for k in rom_columns:
            h, cell = low[k], row[k]
            both = re.match(r'(' + HEX + r'),\s*(' + HEX + ')', cell)
            if 'size' in h and both:
                facts.add(section, 'rom', hx(both.group(1)), 'section', where)
                facts.add(section, 'size', hx(both.group(2)), 'section', where)
                continue
            slash = re.match(r'(' + HEX + r')\s*/\s*(' + HEX + ')', cell)
            if slash:
                facts.add(section, 'pair', (hx(slash.group(2)), hx(slash.group(1)), row_name[0] if row_name else None),
                          '', where)
                continue
            span = re.match(r'(' + HEX + r')\s*(?:\.\.|-|to)\s*(' + HEX + ')', cell)
            if span:
                facts.add(section, 'rom', hx(span.group(1)), 'section', where)
                facts.add(section, 'size', hx(span.group(2)) - hx(span.group(1)), 'section', where)
                continue
            single = re.match(r'^(' + HEX + r')$', cell)
            if not single:
                continue
            rom = hx(single.group(1))
            # The guest address a function's cartridge offset pairs with: the column of
            # the same name, else the nearest address column.
            prefix = re.sub(r'^of ', '', ROM_WORDS.sub(' ', h).strip()).strip('() ')
            partner = []
            if prefix:
                partner = [q for q, hh in enumerate(low) if q != k and not ROM_COLUMN.search(hh) and
                           ADDRESS_WORDS.sub(' ', hh).strip().strip('() ') == prefix]
            if not partner:
                near = [q for q, hh in enumerate(low)
                        if q != k and re.search(r'guest address|guest addr|^address$', hh) and not ROM_COLUMN.search(hh)]
                if near:
                    partner = [min(near, key=lambda q: (abs(q - k), q > k))]
            if partner:
                guest = re.match(r'^(' + HEX + r')$', row[partner[0]])
                if guest:
                    fn = re.search(r'`([^`]+)`', head[partner[0]]) or re.search(r'`([^`]+)`', head[k])
                    label = fn.group(1) if fn else (row_name[0] if row_name else None)
                    facts.add(section, 'pair', (hx(guest.group(1)), rom, label), '', where)
                continue
            facts.add(section, 'rom', rom, 'section', where)
            for z in size_columns:
                size = re.match(r'^(' + HEX + r')', row[z])
                if size:
                    facts.add(section, 'size', hx(size.group(1)), 'section', where)


def read_tables(facts, lines, name):
    i = 0
    while i < len(lines):
        if lines[i].startswith('|') and i + 1 < len(lines) and re.match(r'^\|[\s|:-]+\|?\s*$', lines[i + 1]):
            head = cells(lines[i])
            rows, j = [], i + 2
            while j < len(lines) and lines[j].startswith('|'):
                rows.append((j + 1, cells(lines[j])))
                j += 1
            read_table(facts, head, rows, name)
            i = j
        else:
            i += 1


def family_of(section):
    for first, last, family, address, catalogue in FAMILIES:
        if first <= section <= last:
            return family, address, catalogue
    raise ValueError(section)


def add_family_facts(facts):
    """The family's load address, for rows that have none of their own."""
    for first, last, family, address, catalogue in FAMILIES:
        for section in range(first, last + 1):
            if address is not None and not facts.values(section, 'address'):
                facts.add(section, 'address', address, 'family', 'family')


def add_function_facts(facts):
    """A function's cartridge offset and guest address give its section's start."""
    for (section, field), entries in list(facts.by_row.items()):
        if field != 'pair':
            continue
        addresses = facts.values(section, 'address')
        if len(addresses) != 1:
            continue
        for (guest, rom, name), _, where in entries:
            label = 'function %s' % name if name else 'guest 0x%08X at cartridge 0x%X' % (guest, rom)
            facts.add(section, 'rom', rom - (guest - addresses[0]), label, where)


def read_stated(facts, text):
    missing = []
    for section, field, value, source, evidence in STATED:
        if not re.search(evidence, text):
            missing.append((section, field, evidence))
            continue
        facts.add(section, field, value, source, 'stated')
    return missing


def describe(facts, section):
    """The row's note of what gives each of its facts; facts given by the same share one
    entry."""
    entries = []  # [(labels, sources)]
    for field, label in (('rom', 'start'), ('size', 'size'), ('address', 'address'), ('index', 'index')):
        sources = [s for s in facts.sources(section, field) if s != 'family']
        if not sources:
            continue  # the family's load address says it
        functions = [s for s in sources if s.startswith(('function', 'guest 0x'))]
        shown = [s for s in sources if s not in functions] + functions[:1]
        if len(functions) > 1:
            shown.append('%d more functions' % (len(functions) - 1))
        text = ', '.join('the section\'s record' if s == 'section' else s for s in shown)
        for entry in entries:
            if entry[1] == text:
                entry[0].append(label)
                break
        else:
            entries.append(([label], text))
    return '; '.join('%s: %s' % (', '.join(labels), text) for labels, text in entries)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', required=True)
    parser.add_argument('texts', nargs='+')
    args = parser.parse_args()

    facts = Facts()
    everything = []
    for path in args.texts:
        name = path.split('/')[-1]
        text = open(path, encoding='utf-8').read()
        everything.append(text)
        lines = text.split('\n')
        read_tables(facts, lines, name)
        for n, line in enumerate(lines):
            where = '%s:%d' % (name, n + 1)
            if not line.startswith('|'):
                read_statements(facts, line, where)
            read_ranges(facts, line, where)
    missing = read_stated(facts, '\n'.join(everything))
    add_family_facts(facts)
    add_function_facts(facts)

    failed = False
    for section, field, evidence in missing:
        print('section %d %s: the fact STATED holds has no evidence in the input (%s)' % (section, field, evidence))
        failed = True
    for (section, field), entries in sorted(facts.by_row.items()):
        if field == 'pair':
            continue
        values = facts.values(section, field)
        if len(values) > 1:
            failed = True
            print('section %d: %s disagrees: %s' % (section, field, ', '.join(
                '%s (%s)' % (hex(v), ', '.join(sorted(set(w for vv, s, w in entries if vv == v)))[:120])
                for v in values)))

    rows = []
    for section in range(732):
        family, _, catalogue = family_of(section)
        rom, size, address, index = (facts.values(section, f) for f in ('rom', 'size', 'address', 'index'))
        rows.append((section, family, rom[0] if rom else None, size[0] if size else None,
                     address[0] if address else None, index[0] if index else None, catalogue,
                     describe(facts, section)))

    counts = collections.OrderedDict()
    for section, family, rom, size, address, index, catalogue, source in rows:
        c = counts.setdefault(family, [0, 0, 0, 0])
        c[0] += 1
        c[1] += rom is not None
        c[2] += size is not None
        c[3] += address is not None
    print('family           rows start  size address')
    for family, c in counts.items():
        print('%-16s %4d %5d %5d %7d' % (family, *c))

    def number(value, width=8):
        return 'kUnknown' if value is None else '0x%0*X' % (width, value)

    with open(args.out, 'w', encoding='utf-8') as out:
        out.write('// The game\'s code sections, one row each, in cartridge order. Written by\n'
                  '// tools/section_table/make_code_sections.py from the section lists of the game\'s\n'
                  '// code, then reviewed. Columns: number, family, cartridge start, size, load address,\n'
                  '// number among all sections of the image, the catalogue that binds the row at\n'
                  '// start-up, and where each fact was read (the family gives the load address\n'
                  '// where no source names one).\n'
                  '// clang-format off\n')
        for section, family, rom, size, address, index, catalogue, source in rows:
            out.write('SECTION_ROW(%3d, %-15s %-10s %-10s %-10s %-8s %-21s "%s")\n' % (
                section, family + ',', number(rom) + ',', number(size) + ',', number(address) + ',',
                ('kNoIndex' if index is None else str(index)) + ',', catalogue + ',', source))
        out.write('// clang-format on\n')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
