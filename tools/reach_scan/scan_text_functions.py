#!/usr/bin/env python3
"""Lists the functions that the address lists place at guest addresses and the build does not register.

A list places a function when it gives its name with a guest address: in a sentence
('`name` (guest 0x80241234)', '`name` at guest 0x...', '`name`, guest 0x...', each
further 'of room R at 0x...' of the same parenthesis), in a table with a column of
names (function, native, name, routine, handler) and a column of guest addresses whose
other columns do not tell data (width, type, size in bytes, contents, meaning), or in
the placement lists and tables of copies the copy-table script reads ('Placed in
sections: 179 at 0x80218a60'). The section of a placement is the one its address lies
in when that is a section of fixed place (the main section and the resident segments),
else the room or section its function's name carries ('battle_move_s237_...',
'obk_04_...'), else the one told beside the address ('of room obk_08 at 0x...', '0x...
in mgm_02', a table's section column), else the ones its line names, else its block's
own ('`x490` is guest section 490') or those it names, else the one section whose place
holds the address. Rooms get their sections from the lists' room tables and sentences, from the section in their name ('x519', 'nok_s439') and from
the names the program gives their own functions.

A placement is met when the program registers a function at its address in one of its
sections (velt_section_check --slots lists them all, the copies of the families among
them), or, where no section can be told, when the build's guest symbol table
(guest_symbols.tsv) has a function of its name at its address in any section (a callee
another subsystem owns, in its own section); with no section at all, a function at the
address in a section of a family of few sections (the battle code, the menus) meets it.
A placement the symbol table names as data is data and not looked at; so is one a list
tells as data (a width, a table, records, words or bytes beside the name).
The address lists are files or folders of them given on the command line, or the folder
COPY_TABLE_ADDRESS_LISTS names (the copy-table script's); without any the scan is skipped
(exit 77).

Every unmet placement is an error unless the list of known ones (known_unbuilt.txt:
section or '?', address, name, and why it cannot be built) names it. A listed placement
that is met, or that no list gives any more, is an error too. The copy-function
subsystems' own blocks (40 to 56) are left to the copy-table review; their services,
told in the blocks numbered 0.N, are scanned. Exits 1 with one line per
fault.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'copy_tables'))
from make_copy_tables import blocks, is_data_name, markdown_tables, room_sections, text_placements  # noqa: E402

SECTIONS = 'guest/common/data/code_sections.inc'
FUNCTION_KINDS = {'function', 'native', 'native_as', 'script_native'}
GUEST_CODE = r'0x(?:80|E0)[0-9A-Fa-f]{6}'
# Subsystems whose blocks are the host program's, and the copied-function ones whose
# own blocks the copy-table review checks.
HOST = set(range(0, 10))
SKIPPED = HOST | set(range(40, 57))
FIXED_FAMILIES = {'kMain', 'kResident'}
GUESSED_FAMILIES = {'kRoom', 'kBattleArea'}
SKIPPED_RUN = 77  # the exit code of a run without lists (ctest's SKIP_RETURN_CODE)
UNKNOWN_ROOM = -1  # a room named beside an address whose section no list gives
# Words between a name and its address that tell data, or an overlay's load address.
DATA_BEFORE = re.compile(r'\b(?:bytes?|table|records?|data|word|words|pointer|loaded|array|[suf](?:8|16|32|64)|'
                         r'doubles?|floats?)\b')
# Words that, right after an address within its parenthesis, tell data.
DATA_AFTER = re.compile(r'^[^)\n]{0,12}\b(?:table|word|words|array|string|bytes?|list|float|double|halfword|'
                        r'[suf](?:8|16|32|64)|pointer|buffer|data|flags?|variable|record|counter|struct)\b')
# What, after the parenthesis, tells data: '(guest 0x800779C4): 4 records of 24 bytes',
# '(0x8024EF90 to 0x8024EF9C): four `EffectObject` pointers'.
DATA_TOLD = re.compile(r'^[^)\n]*\):?\s*(?:(?:\d+|one|two|three|four|five|six|seven|eight|an?)\s+(?:x\s+)?)?'
                       r'(?:`\w+`\s+|[\w-]+\s+)?(?:records?|bytes|words?|pointers?|halfwords?|floats?|doubles?|'
                       r'entries|matrix|table|array|buffer)\b')
# What, before a name, tells data: 'the section-1 data word `player_record_ptr`', 'table
# `box_backgrounds` at guest ...'.
DATA_NAMED = re.compile(r'\b(?:data|word|table|array|pointer|buffer|record|records|variable|string)\s*$')
NAME_HEADERS = ('function', 'native', 'name', 'routine', 'handler', 'entry', 'callee', 'script function')
DATA_HEADERS = re.compile(r'\b(?:width|type|size \(bytes\)|contents?|form|value|bytes|meaning)\b')
PROSE = [
    re.compile(r'`(\w+)`(?:\(\))? \((?:[^()`\n]{0,40}? at )?(?:guest )?(' + GUEST_CODE + r')\b'),
    re.compile(r'`(\w+)`(?:\(\))?,? (?:at )?guest (' + GUEST_CODE + r')\b'),
]


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def number(cell):
    cell = cell.strip()
    return int(cell, 16) if cell.startswith('0x') else None


class Sections:
    """The code sections' rows: family, load address, size (None when not known)."""

    def __init__(self, text):
        self.rows = {}
        for m in re.finditer(r'^SECTION_ROW\(([^"]*)', text, re.M):
            cells = [c.strip() for c in m[1].split(',')]
            self.rows[int(cells[0])] = (cells[1], number(cells[4]), number(cells[3]))

    def fixed(self, address):
        for section, (family, load, size) in self.rows.items():
            if family in FIXED_FAMILIES and load is not None and size and load <= address < load + size:
                return section
        return None

    def holding(self, address):
        """The sections whose place can hold the address (a section of unknown size
        reaches its family's next load address, or 1 MiB)."""
        loads = sorted({load for _, load, _ in self.rows.values() if load is not None})
        out = []
        for section, (family, load, size) in self.rows.items():
            if load is None or family in FIXED_FAMILIES or address < load:
                continue
            if size is None:
                later = [x for x in loads if x > load]
                size = min(later[0] - load if later else 0x100000, 0x100000)
            if address < load + size:
                out.append(section)
        return out


def read_slots(path):
    """The (section, address) of every function the program registers (velt_section_check
    --slots: one 'section<TAB>address' line each)."""
    slots = set()
    for line in read(path).splitlines():
        fields = line.split('\t')
        if len(fields) == 2 and fields[0].isdigit():
            slots.add((int(fields[0]), int(fields[1], 16)))
    return slots


def read_symbols(path):
    functions, data, named, data_named = set(), set(), set(), set()
    for line in read(path).splitlines()[1:]:
        fields = line.split('\t')
        if len(fields) < 4:
            continue
        if fields[3] == 'data':
            data_named.add((fields[2], int(fields[1], 16)))
        if not fields[0].isdigit():
            continue
        slot = (int(fields[0]), int(fields[1], 16))
        if fields[3] in FUNCTION_KINDS:
            functions.add(slot)
            named.add((fields[2], slot[1]))
        elif fields[3] == 'data':
            data.add(slot)
    return functions, data, named, data_named


def rooms_by_names(path):
    """Room name -> section from the names the program gives a room's own functions
    ('obk_04_UpdateRingHub' in section 556), where all of a room's names agree."""
    seen = {}
    for line in read(path).splitlines()[1:]:
        fields = line.split('\t')
        if len(fields) >= 4 and fields[0].isdigit():
            m = re.match(r'([a-z]{3}_[a-z]?\d{2,3})_', fields[2])
            if m:
                seen.setdefault(m[1], set()).add(int(fields[0]))
    return {room: sections.pop() for room, sections in seen.items() if len(sections) == 1}


ROOM = r'\b(?:[a-z]{3}_[a-z]?\d{2,3}|[xs]\d{3})\b'


def rooms_of(all_blocks):
    """Room name -> section: the room tables', the sentences that give one ('`hos_05` is
    guest section 450', 'mgm_02 (guest section 685', 'section 681 (end_00)', 'end_00,
    section 681'), and the rooms named by their section ('x519', 'nok_s439')."""
    rooms = room_sections(all_blocks)
    for _, text in all_blocks:
        for m in re.finditer(r'`?([a-z]{3}_\d{2})`?(?: is| \(| \(is|,) (?:guest )?section (\d{3})\b', text):
            rooms.setdefault(m[1], int(m[2]))
        for m in re.finditer(r'\bsection (\d{3}),? \(?`?([a-z]{3}_\d{2})\b', text):
            rooms.setdefault(m[2], int(m[1]))
    return rooms


def room_section(name, rooms):
    if name in rooms:
        return rooms[name]
    m = re.search(r'(?:^|_)[xs](\d{3})$', name)
    return int(m[1]) if m else None


def line_sections(line, rooms):
    """The sections a line or block names, in order: 'section 473', 'area 189', a room."""
    found = []
    for m in re.finditer(r'\b(?:sections?|(?:battle )?areas?) (\d{1,3})\b|' + ROOM, line):
        section = int(m[1]) if m[1] else room_section(m[0], rooms)
        if section is not None:
            found.append(section)
    return found


def near_sections(line, start, end, rooms):
    """The section an address of a line is told in: one named right after it
    ('0x802403FC in mgm_x684'), else the last one named since the line's previous
    address and what that address's own 'in <room>' names ('of room obk_08 at 0x802408A0')."""
    after = re.match(r'\s*in (?:room )?(' + ROOM[2:-2] + r')\b', line[end:])
    if after and room_section(after[1], rooms) is not None:
        return [room_section(after[1], rooms)]
    before = line[:start]
    previous = list(re.finditer(GUEST_CODE + r'(?:\s*in (?:room )?' + ROOM[2:-2] + r'\b)?', before))
    before = before[previous[-1].end():] if previous else before[-80:]
    named = list(re.finditer(r'\b(?:sections?|(?:battle )?areas?) (\d{1,3})\b|' + ROOM, before))
    if named and not named[-1][1] and room_section(named[-1][0], rooms) is None:
        return [UNKNOWN_ROOM]
    return line_sections(before, rooms)[-1:]


def data_row(lines, at):
    """Whether line `at` is a row of a table whose heading tells data."""
    if not lines[at].lstrip().startswith('|'):
        return False
    first = at
    while first > 0 and lines[first - 1].lstrip().startswith('|'):
        first -= 1
    return any(DATA_HEADERS.search(h.strip().lower()) for h in lines[first].split('|'))


def placements(text, rooms):
    """(name, address, the line that places it, the sections told beside the address) for
    every placement of a block."""
    out = []
    for line in text.splitlines():
        if line.lstrip().startswith('|'):
            continue
        for pattern in PROSE:
            for m in pattern.finditer(line):
                gap = line[m.start() + len(m[1]) + 2:m.start(2)]
                if (DATA_BEFORE.search(gap) or DATA_AFTER.search(line[m.end():]) or DATA_TOLD.search(line[m.end():]) or
                        DATA_NAMED.search(line[:m.start()]) or is_data_name(m[1], text)):
                    continue
                out.append((m[1], int(m[2], 16), line, near_sections(line, m.start(2), m.end(2), rooms)))
                # The further copies the same parenthesis places ('... and of room obk_08 at 0x802408A0').
                close = line.find(')', m.end())
                if close < 0:
                    continue
                for more in re.finditer(r'\bat (?:guest )?(' + GUEST_CODE + r')\b|(' + GUEST_CODE + r') in ',
                                        line[m.end():close]):
                    where = m.end() + more.start(1 if more[1] else 2)
                    address = more[1] or more[2]
                    local = line[m.end():where]
                    local = local[local.rfind('0x'):] if '0x' in local else local
                    if DATA_BEFORE.search(local):
                        continue
                    out.append((m[1], int(address, 16), line,
                                near_sections(line, where, where + len(address), rooms)))
    # The placement lists and tables of copies ('Placed in sections: 179 at 0x80218a60',
    # a table with a section or room column), named by the first name of their line.
    lines = text.splitlines()
    for section, address in text_placements(text, rooms):
        at = next((i for i, x in enumerate(lines) if f'0x{address:08x}' in x.lower()), None)
        if at is None or data_row(lines, at):
            continue
        name = next((n for n in re.findall(r'`(\w+)`', lines[at]) if not re.fullmatch(ROOM[2:-2], n)), None)
        if name and not is_data_name(name, text):
            out.append((name, address, lines[at], [section]))
    for table in markdown_tables(text):
        header = [h.lower().strip() for h in table[0]]
        if any(DATA_HEADERS.search(h) for h in header):
            continue
        name_column = next((i for i, h in enumerate(header)
                            if h in NAME_HEADERS or re.fullmatch(r'[\w-]+ (?:routine|function)', h)), None)
        # The column of the functions' addresses: one that says so ('Routine (guest)'),
        # else the first of guest addresses (not a script's or a break's beside it).
        address_columns = [i for i, h in enumerate(header)
                           if re.fullmatch(r'(?:routine|function) \(guest(?: address)?\)', h)][:1] or \
            [i for i, h in enumerate(header)
             if re.search(r'\b(?:address|addr|vram)\b', h) or h == 'guest' or h.startswith('guest ')][:1]
        section_columns = [i for i, h in enumerate(header) if h in ('section', 'guest section', 'section index')]
        if name_column is None or not address_columns:
            continue
        for row in table[1:]:
            if len(row) != len(header):
                continue
            name = re.match(r'`(\w+)`', row[name_column].strip())
            if not name or is_data_name(name[1], text):
                continue
            for i in address_columns:
                m = re.match(r'`?(' + GUEST_CODE + r')\b', row[i].strip())
                if m:
                    told = [int(row[i].strip('` ')) for i in section_columns if row[i].strip('` ').isdigit()]
                    out.append((name[1], int(m[1], 16), ' | '.join(row), told or line_sections(' | '.join(row), rooms)))
    return out


def scan(texts, root, symbols, slots, known_path):
    """The faults, the number of functions met (name and address) and of unmet
    placements (listed or not)."""
    errors = []
    sections = Sections(read(os.path.join(root, SECTIONS)))
    functions, data, named, data_named = read_symbols(symbols)
    functions |= read_slots(slots)
    all_blocks = blocks(texts)
    rooms = rooms_of(all_blocks)
    for room, section in rooms_by_names(symbols).items():
        rooms.setdefault(room, section)
    unmet, met = {}, set()
    for heading, text in all_blocks:
        m = re.match(r'\S+ (\d+)\.(\d+):', heading)
        # The entries numbered 0.N tell the services of subsystem N that the others use.
        if not m or (int(m[2]) if m[1] == '0' else int(m[1])) in (HOST if m[1] == '0' else SKIPPED):
            continue
        # The entry's own room ('Room `x490` is guest section 490') before the others it
        # names.
        part_sections = [int(x) for x in re.findall(r'\bis (?:guest )?section (\d{1,3})\b', text)] or \
            line_sections(text, rooms)
        for name, address, line, near in placements(text, rooms):
            fixed = sections.fixed(address)
            holding = sections.holding(address)
            if fixed is not None:
                candidates = [fixed]
            else:
                # A name that carries its room or section ('battle_move_s237_AddOneHp',
                # 'flo_x614_CosineOscillate', 'obk_04_UpdateRingHub') says where it is.
                own = re.match(r'(?:.*?_)?([sx]\d{3}|[a-z]{3}_\d{2})_', name)
                own = [room_section(own[1], rooms)] if own and room_section(own[1], rooms) is not None else []
                candidates = [s for s in own if s in holding] or \
                    ([] if near == [UNKNOWN_ROOM] else
                     # The section told right beside the address is the block's own word
                     # for it, even where the table knows no range that holds it.
                     ([s for s in near if s in holding] or near) if near else
                     ([s for s in line_sections(line, rooms) if s in holding] or
                      [s for s in part_sections if s in holding] or
                      (holding if len(holding) == 1 else [])))
            # With no section to go by, a function at the address in a section of a
            # family of few sections (the battle code, the menus) is the callee of
            # another subsystem; the rooms and battle areas are too many to guess among.
            anywhere = [s for s in holding if sections.rows[s][0] not in GUESSED_FAMILIES] \
                if not candidates and near != [UNKNOWN_ROOM] else []
            if any((s, address) in functions for s in candidates + anywhere) or \
                    (not candidates and (name, address) in named):
                met.add((name, address))
                continue
            if (name, address) in data_named or any((s, address) in data for s in candidates or holding):
                continue
            if not holding and fixed is None:
                continue  # an address of no code section: a data address of the main image
            key = (candidates[0] if len(candidates) == 1 else None, address, name)
            unmet.setdefault(key, f'{m[1]}.{m[2]}')
    placed = {(address, name) for section, address, name in unmet if section is not None}
    unmet = {key: where for key, where in unmet.items() if key[0] is not None or key[1:] not in placed}
    known = read_known(known_path, errors)
    for key, where in sorted(unmet.items(), key=lambda kv: (kv[0][1], kv[0][2])):
        if key not in known:
            section, address, name = key
            errors.append(f'{where}: `{name}` at 0x{address:08X} in section '
                          f'{section if section is not None else "?"} is registered nowhere')
    for key, line in sorted(known.items(), key=lambda kv: kv[1]):
        if key not in unmet:
            errors.append(f'{known_path}:{line}: `{key[2]}` at 0x{key[1]:08X} is met or no longer placed: '
                          'delete the line')
    return errors, len(met), len(unmet)


def read_known(path, errors):
    known = {}
    if not os.path.exists(path):
        return known
    for number_, line in enumerate(read(path).splitlines(), 1):
        text, _, why = line.partition('#')
        cells = text.split()
        if not cells:
            continue
        if len(cells) != 3 or not why.strip():
            errors.append(f'{path}:{number_}: a line is: section (or ?), address, name  # why it is not built')
            continue
        section = None if cells[0] == '?' else int(cells[0])
        known[(section, int(cells[1], 16), cells[2])] = number_
    return known


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--symbols', required=True, help="the build's guest_symbols.tsv")
    places = parser.add_mutually_exclusive_group(required=True)
    places.add_argument('--slots', help='the functions the program registers (velt_section_check --slots FILE)')
    places.add_argument('--section-check', help='velt_section_check, run to list the functions it registers')
    parser.add_argument('--known', help='the list of known unbuilt placements (default: known_unbuilt.txt beside)')
    parser.add_argument('lists', nargs='*', help='the address lists that place functions (files or folders of them; '
                        'default: the folder COPY_TABLE_ADDRESS_LISTS names)')
    args = parser.parse_args()
    paths = []
    folder = os.environ.get('COPY_TABLE_ADDRESS_LISTS')
    for path in args.lists or ([folder] if folder else []):
        paths += sorted(os.path.join(path, n) for n in os.listdir(path) if n.endswith('.md')) \
            if os.path.isdir(path) else [path]
    if not paths:
        print('text functions: no address lists given (name them, or their folder in COPY_TABLE_ADDRESS_LISTS): '
              'skipped')
        return SKIPPED_RUN
    known = args.known or os.path.join(os.path.dirname(os.path.abspath(__file__)), 'known_unbuilt.txt')
    with tempfile.TemporaryDirectory() as folder:
        slots = args.slots
        if slots is None:
            slots = os.path.join(folder, 'slots.tsv')
            ran = subprocess.run([args.section_check, '--slots', slots], capture_output=True, text=True)
            if ran.returncode != 0:
                print(f'error: {args.section_check} failed:\n{ran.stderr}', file=sys.stderr)
                return 1
        errors, met, unmet = scan([read(p) for p in paths], os.path.abspath(args.root), args.symbols, slots, known)
    for e in errors:
        print(f'error: {e}', file=sys.stderr)
    if errors:
        print(f'text functions: {len(errors)} faults')
        return 1
    print(f'text functions: {met} placed and built, {unmet} placed and not built, each listed with the reason')
    return 0


if __name__ == '__main__':
    sys.exit(main())
