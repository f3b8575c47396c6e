#!/usr/bin/env python3
"""Lists the code addresses of the copy rows that reach no function in their section.

A copy row (guest/common/data/copies/<body>.inc: COPY_ROW(section, address, values...))
names, among its values, the addresses of the functions its copy calls in its own room:
a behaviour root's state handlers, a hook's draw function, a cast test. Such a value
must be a function the program registers in the row's section: a function (or native)
row of the guest symbol table in that section, or the address of a copy row of any
family in that section. A value the symbol table names as data is data, not a call.

Which values are calls: the columns the file's heading names as functions (a
function's name, a "handler", a "function"), and, for the families whose heading does
not name every column, the columns of CODE_COLUMNS below (read from their records'
fields). Other values (constants' addresses, timers, ids) are not looked at.

Every unresolved call is an error unless the list of known ones (known_unresolved.txt:
section, address of the row, family, column, value, and why) names it: code that is not
written yet. A listed call that resolves is an error too, so that the list only ever
names what is still missing. Exits 1 with one line per fault.
"""

import argparse
import os
import re
import sys

COPIES = 'guest/common/data/copies'
HEADING = re.compile(r'^// The copies of (\w+), one row each: (.*?)\.\n// Written by', re.S | re.M)
ROW = re.compile(r'^COPY_ROW\(([^)]*)\)', re.M)
FUNCTION_KINDS = {'function', 'native', 'native_as', 'script_native'}

# Families whose heading names fewer or more columns than their rows hold: the value
# columns (from 0, after section and address) that hold a function of the room, with
# their names (read from the families' records).
CODE_COLUMNS = {
    'FlyingZizozoradAI_Main': {i: f'state handler {i}' for i in range(11)},
    'flying_zizozorad_ai_hover_step': {0: 'cast test'},
    'flying_zizozorad_ai_cast_watch': {0: 'cast test'},
    'flying_zizozorad_ai_cast_release': {0: 'cast test'},
    'flying_zizozorad_ai_relocate_plan': {},  # doubles and headings of the room's data
    'flying_zizozorad_ai_relocate_step': {},
    'zizozorad_ai_appear_step': {},
    'zizozorad_ai_vanish_step': {},
    'cleft_ai_charge_windup_step': {},
    'queue_player_floor_reflection': {0: 'draw function, flag 0x20000 clear', 1: 'draw function, flag 0x20000 set'},
}


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def is_code_column(name):
    return (re.fullmatch(r'[A-Za-z]\w*_\w+', name) is not None or 'handler' in name or
            re.search(r'\bfunction\b', name) is not None)


class Family:
    def __init__(self, body, path, columns, rows):
        self.body, self.path, self.columns, self.rows = body, path, columns, rows

    def code_columns(self):
        if self.body in CODE_COLUMNS:
            return sorted(CODE_COLUMNS[self.body].items())
        return [(i, name) for i, name in enumerate(self.columns) if is_code_column(name)]


def read_families(root, errors):
    families = []
    folder = os.path.join(root, COPIES)
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.inc'):
            continue
        text = read(os.path.join(folder, name))
        rows = []
        for m in ROW.finditer(text):
            cells = [c.strip() for c in m.group(1).split(',')]
            try:
                values = [int(c, 16) if c.startswith('0x') else None for c in cells[2:]]
                rows.append((int(cells[0]), int(cells[1], 16), values))
            except (ValueError, IndexError):
                errors.append(f'{COPIES}/{name}: a row it cannot read: {m.group(0)}')
        heading = HEADING.search(text)
        body = name[:-len('.inc')]
        columns = []
        if heading is not None:
            body = heading.group(1)
            listed = heading.group(2).replace('-\n// ', '-').replace('\n// ', ' ')
            columns = [c.strip() for c in listed.split(', ')][2:]
        families.append(Family(body, f'{COPIES}/{name}', columns, rows))
    return families


def read_symbols(path):
    functions, data = set(), set()
    for line in read(path).splitlines()[1:]:
        fields = line.split('\t')
        if len(fields) < 4 or not fields[0].isdigit():
            continue
        slot = (int(fields[0]), int(fields[1], 16))
        if fields[3] in FUNCTION_KINDS:
            functions.add(slot)
        elif fields[3] == 'data':
            data.add(slot)
    return functions, data


def read_known(path, errors):
    known = {}
    if not os.path.exists(path):
        return known
    for number, line in enumerate(read(path).splitlines(), 1):
        text = line.split('#', 1)[0].strip()
        if not text:
            continue
        cells = text.split()
        if len(cells) != 5:
            errors.append(f'{path}:{number}: a line is: section, row address, family, column, value  # why')
            continue
        section, row, family, column, value = cells
        known[(int(section), int(row, 16), family, int(column), int(value, 16))] = number
    return known


def scan(root, symbols, known_path):
    """The faults, and the number of unresolved calls (listed or not)."""
    errors = []
    families = read_families(root, errors)
    functions, data = read_symbols(symbols)
    for family in families:
        for section, address, _ in family.rows:
            functions.add((section, address))
    known = read_known(known_path, errors)
    seen = set()
    for family in families:
        for column, name in family.code_columns():
            for section, address, values in family.rows:
                if column >= len(values) or values[column] is None:
                    continue
                value = values[column]
                if (section, value) in functions or (section, value) in data:
                    continue
                key = (section, address, family.body, column, value)
                seen.add(key)
                if key not in known:
                    errors.append(f'{family.path}: the copy at 0x{address:08X} in section {section} calls its '
                                  f'{name} at 0x{value:08X}, where nothing is registered in section {section}')
    for key, number in sorted(known.items(), key=lambda kv: kv[1]):
        if key not in seen:
            section, address, body, _, value = key
            errors.append(f'{known_path}:{number}: {body}\'s copy at 0x{address:08X} in section {section} reaches '
                          f'0x{value:08X} now: delete the line')
    return errors, len(seen)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--symbols', required=True, help="the build's guest_symbols.tsv")
    parser.add_argument('--known', help='the list of known unresolved calls (default: known_unresolved.txt beside)')
    args = parser.parse_args()
    known = args.known or os.path.join(os.path.dirname(os.path.abspath(__file__)), 'known_unresolved.txt')
    errors, unresolved = scan(os.path.abspath(args.root), args.symbols, known)
    for e in errors:
        print(f'error: {e}', file=sys.stderr)
    if errors:
        print(f'copy callees: {len(errors)} faults')
        return 1
    print(f'copy callees: {unresolved} unresolved, each listed as code still to come')
    return 0


if __name__ == '__main__':
    sys.exit(main())
