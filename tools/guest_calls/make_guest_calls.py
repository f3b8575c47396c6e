#!/usr/bin/env python3
"""Writes the guest symbol table and its typed calls.

Reads every guest source of the owners given (guest/<owner>/ without tests/, the
runtime's natives in vivezuzor/, and the toolkit's pending headers
guest/common/include/guest/pending/<owner>.h):

  GUEST_FUNCTION(section, address, name)         a guest function
  GUEST_NATIVE(section, address, name)           a native service at a guest address
  GUEST_NATIVE_AS(section, address, name, call)  one native body at several addresses,
                                                 each called as call::<call>
  GUEST_SCRIPT_NATIVE(section, address, name)    a script native
  GUEST_ENTRY(section, address, "name", entry, size)
                                                 a function whose entry is not a typed
                                                 function's (an instance of a template
                                                 body, a forwarding stub): a function row
                                                 without a typed call
  GUEST_PENDING(section, address, name)          a callee not written yet (headers only)
  GUEST_DATA(section, address, name, type)       a data address (a table, a global, a script
                                                 or list of the game's data)

and the prototypes in the owner's public headers. The copies of a shared body
(GUEST_COPY_FAMILY) are rows of reviewed data, not declarations: they have no call
objects, and hand-written code calls one with guest::call_copy. Writes, for every owner,
calls/<owner>.h: one `call::<name>` object per row whose prototype a public header of
the owner declares, typed with decltype from that prototype; and guest_symbols.tsv, the
whole table. Files are rewritten only when their text changes, so an unchanged table
rebuilds nothing.

Fails (exit 1, one line per fault) on two declarations of one address in one section,
a pending row for a function that is declared, two rows with one call name, an address
or section it cannot read, a guest source that calls untyped (guest::call) or
names a literal guest address as a call target, and code outside the tests that names a
pending row's call object (a call there would find no function). Data rows are checked
as the function rows are: two names for one address in one section, two rows with one
name, an address outside its section's image where the game's table
(guest/common/data/code_sections.inc) knows it (in kNoSection: outside guest memory, or
inside a resident section's image), a data row at a function's address in its section,
and a type other than the toolkit's; and, in every guest source it scans (tests
included), a constant (`constexpr ... kName = 0x8...`) whose value is a declared data
address (in tests, one inside a section's image): the address has its one name.
"""

import argparse
import os
import re
import sys

REGISTRATION = re.compile(
    r'\b(GUEST_FUNCTION|GUEST_NATIVE_AS|GUEST_NATIVE|GUEST_SCRIPT_NATIVE|GUEST_ENTRY|GUEST_PENDING)\s*\(\s*([\w:]+)\s*,'
    r'\s*([\w:]+)\s*,\s*("[^"]*"|[\w:]+)(?:\s*,\s*(\w+)\s*\))?')
DATA = re.compile(r'\bGUEST_DATA\s*\(\s*([\w:]+)\s*,\s*([\w:]+)\s*,\s*(\w+)\s*,\s*([^()]*?)\s*\)')
# The types a data row may have: the toolkit's, so that the generated header needs no
# header of the owner.
DATA_TYPE = re.compile(r'(?:(?:guest::)?(?:addr_t|Global|GlobalArray)|u?int(?:8|16|32|64)_t|float|double|bool|\d+|[<>,\s])+')
NO_SECTION = 'kNoSection'
SECTION_ROWS = 'guest/common/data/code_sections.inc'
SECTION_ROW = re.compile(r'^SECTION_ROW\(\s*(\d+),\s*(\w+),\s*\w+,\s*(\w+),\s*(\w+)', re.M)
RESIDENT_FAMILIES = ('kMain', 'kResident')
GUEST_MEMORY = (0x80000000, 0x80800000)
# A second name for a data address: a constant of a declaration (constexpr or const, any
# of its declarators) whose value is a guest address literal.
CONSTANT_STATEMENT = re.compile(r'\b(?:constexpr|const)\b[^;{}()]*?\bk\w+\s*(?:=|\{)[^;]*;', re.S)
ADDRESS_CONSTANT = re.compile(r'\b(k\w+)\s*(?:=\s*|\{\s*)(0x8[0-9A-Fa-f]{7})u?\b')
SECTION = re.compile(r'\bGUEST_(?:TEST_)?SECTION\s*\(\s*(\w+)\s*,\s*(\d+)'
                     r'|\bSectionNumber\s+(\w+)\s*\{\s*(\d+)\s*\}')
CONSTANT = re.compile(r'\b(k\w+)\s*=\s*(0x[0-9A-Fa-f]+)u?\b')
NAMESPACE = re.compile(r'\bnamespace\s+([\w:]*)\s*\{')
# Where the declarations live, relative to the source tree: the guest subsystems, one
# folder each; the toolkit's headers (its section names and the pending headers of owners
# without a folder); the runtime core's headers (the main section, which the runtime's
# natives declare theirs in too); the runtime's natives and the include root of their
# prototypes.
GUEST_FOLDER = 'guest'
TOOLKIT_INCLUDE = 'guest/common/include'
SECTION_INCLUDES = (TOOLKIT_INCLUDE, 'vivezuzor/core/include')
PENDING_FOLDER = 'guest/common/include/guest/pending'
RUNTIME_OWNER = 'vivezuzor'
RUNTIME_NATIVES = 'vivezuzor/start/src/natives'
RUNTIME_INCLUDE = 'vivezuzor/start/include'
SCRIPT_NATIVE_HEADER = 'script_interpreter/native.h'
UNTYPED_CALL = re.compile(r'\bguest::call\s*[<(]')
LITERAL_TARGET = re.compile(
    r'\b(?:call_pointer\s*<[^;]*?>\s*\(\s*\w+\s*,|get_function\s*\(\s*(?:static_cast\s*<\s*int32_t\s*>\s*\(\s*)?)'
    r'\s*0x[89][0-9A-Fa-f]{7}')


def strip_comments_and_strings(text, keep_strings=False):
    """Blanks comments (and string and character literals unless kept), keeping lines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'' and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            literal = text[i:j + 1]
            out.append(literal if keep_strings else c + ' ' * (len(literal) - 2) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def without_preprocessor_lines(text):
    lines = text.split('\n')
    result, continued = [], False
    for line in lines:
        directive = continued or line.lstrip().startswith('#')
        continued = directive and line.rstrip().endswith('\\')
        result.append('' if directive else line)
    return '\n'.join(result)


def namespaces_at(text):
    """For each offset of interest, the enclosing named namespaces: returns a function."""
    events = []  # (offset, kind, name)
    for m in NAMESPACE.finditer(text):
        events.append((m.end() - 1, 'ns', m.group(1)))
    ns_offsets = {e[0] for e in events}
    for i, c in enumerate(text):
        if c == '{' and i not in ns_offsets:
            events.append((i, 'open', None))
        elif c == '}':
            events.append((i, 'close', None))
    events.sort()
    snapshots = []  # (offset, namespace tuple, depth of non-namespace braces)
    stack = []
    for offset, kind, name in events:
        if kind == 'ns':
            stack.append(name if name else '(anonymous)')
        elif kind == 'open':
            stack.append(None)
        elif stack:
            stack.pop()
        snapshots.append((offset, tuple(stack)))

    def at(offset):
        lo, hi, found = 0, len(snapshots), ()
        while lo < hi:
            mid = (lo + hi) // 2
            if snapshots[mid][0] < offset:
                found = snapshots[mid][1]
                lo = mid + 1
            else:
                hi = mid
        return found

    return at


def qualified(stack):
    """The namespace of a stack, or None inside a function, class or anonymous namespace."""
    if any(s is None or s == '(anonymous)' for s in stack):
        return None
    return '::'.join(part for part in stack if part)


class Row:
    def __init__(self, kind, section, address, name, namespace, path, line):
        self.kind, self.section, self.address, self.name = kind, section, address, name
        self.namespace, self.path, self.line = namespace, path, line
        self.owner = None
        self.type = None
        self.call_name = name
        self.prototype_header = None

    def where(self):
        return f'{self.path}:{self.line}'


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def sources_below(folder, skip_tests=True):
    found = []
    for directory, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not (skip_tests and d == 'tests'))
        for f in sorted(files):
            if f.endswith(('.cpp', '.h')):
                found.append(os.path.join(directory, f))
    return found


class Owner:
    def __init__(self, name, sources, include_roots):
        self.name, self.sources, self.include_roots = name, sources, include_roots


def owners_of(root, names):
    owners = []
    pending_dir = os.path.join(root, PENDING_FOLDER)
    for name in names:
        if name == RUNTIME_OWNER:
            include_root = os.path.join(root, RUNTIME_INCLUDE)
            sources = sources_below(os.path.join(root, RUNTIME_NATIVES)) + sources_below(include_root)
            owners.append(Owner(name, sources, [include_root]))
            continue
        folder = os.path.join(root, GUEST_FOLDER, name)
        sources = sources_below(folder) if os.path.isdir(folder) else []
        roots = [os.path.join(folder, 'include')]
        pending = os.path.join(pending_dir, name + '.h')
        if os.path.exists(pending):
            sources.append(pending)
            roots.append(os.path.join(root, TOOLKIT_INCLUDE))
        owners.append(Owner(name, sources, roots))
    return owners


def parse_address(text, constants):
    if text.startswith('0x'):
        return int(text, 16)
    return constants.get(text.split('::')[-1])


def collect(root, owners, errors):
    section_numbers = {}
    texts = {}
    for owner in owners:
        for path in owner.sources:
            texts[path] = strip_comments_and_strings(read(path), keep_strings=True)
    for include in SECTION_INCLUDES:
        for path in sources_below(os.path.join(root, include)):
            texts.setdefault(path, strip_comments_and_strings(read(path), keep_strings=True))
    for path, text in texts.items():
        for m in SECTION.finditer(without_preprocessor_lines(text)):
            name, number = (m.group(1), m.group(2)) if m.group(1) else (m.group(3), m.group(4))
            section_numbers[name] = int(number)

    rows, data_rows = [], []
    for owner in owners:
        constants = {}
        for path in owner.sources:
            for m in CONSTANT.finditer(texts[path]):
                constants.setdefault(m.group(1), int(m.group(2), 16))
        for path in owner.sources:
            text = without_preprocessor_lines(texts[path])
            namespace_at = namespaces_at(strip_comments_and_strings(text))
            for m in REGISTRATION.finditer(text):
                kind, section_text, address_text, name, call_name = m.groups()
                line = text.count('\n', 0, m.start()) + 1
                rel = os.path.relpath(path, root)
                if kind == 'GUEST_PENDING' and not path.endswith('.h'):
                    errors.append(f'{rel}:{line}: a pending row belongs in a header of its owner')
                    continue
                section = section_numbers.get(section_text.split('::')[-1])
                address = parse_address(address_text, constants)
                if section is None or address is None:
                    errors.append(f'{rel}:{line}: cannot read the section or address of {name}')
                    continue
                stack = namespace_at(m.start())
                row = Row(kind, section, address, name.strip('"'), qualified(stack), rel, line)
                row.call_name = call_name or row.name
                row.owner = owner.name
                rows.append(row)
            for m in DATA.finditer(text):
                section_text, address_text, name, type_text = m.groups()
                line = text.count('\n', 0, m.start()) + 1
                rel = os.path.relpath(path, root)
                section_name = section_text.split('::')[-1]
                section = None if section_name == NO_SECTION else section_numbers.get(section_name, -1)
                literal = re.fullmatch(r'0x([0-9A-Fa-f]{8})u?', address_text)
                if section == -1 or literal is None:
                    errors.append(f'{rel}:{line}: cannot read the section or address of the data row {name} '
                                  f'(a section name and the address as a literal)')
                    continue
                row = Row('GUEST_DATA', section, int(literal.group(1), 16), name, None, rel, line)
                row.owner = owner.name
                row.type = ' '.join(type_text.split())
                data_rows.append(row)
    return rows, data_rows, texts


def find_prototypes(root, owners, rows, texts):
    """Sets prototype_header on each callable row whose owner's public header declares it."""
    by_owner = {}
    for owner in owners:
        headers = []
        for path in owner.sources:
            for include_root in owner.include_roots:
                if path.endswith('.h') and path.startswith(include_root + os.sep):
                    headers.append((path, os.path.relpath(path, include_root)))
        by_owner[owner.name] = headers
    declared = {}  # (owner, qualified name) -> include path
    for owner in owners:
        for path, include in by_owner[owner.name]:
            text = without_preprocessor_lines(strip_comments_and_strings(texts[path]))
            namespace_at = namespaces_at(text)
            for m in re.finditer(r'\b(\w+)\s*\(\s*(?:::)?(?:guest::)?(?:Rdram|uint8_t\s*\*)\s*\w*\s*[,)]', text):
                namespace = qualified(namespace_at(m.start()))
                if namespace is None:
                    continue
                key = (owner.name, (namespace + '::' if namespace else '') + m.group(1))
                declared.setdefault(key, include)
    for row in rows:
        if row.namespace is None or '::' in row.name or row.kind == 'GUEST_ENTRY':
            continue
        full = (row.namespace + '::' if row.namespace else '') + row.name
        row.prototype_header = declared.get((row.owner, full))
        if row.prototype_header is None and row.kind == 'GUEST_SCRIPT_NATIVE':
            row.prototype_header = SCRIPT_NATIVE_HEADER  # every native has the one signature


def check_rows(rows, errors):
    by_slot = {}
    for row in rows:
        by_slot.setdefault((row.section, row.address), []).append(row)
    for (section, address), same in sorted(by_slot.items()):
        declared = [r for r in same if r.kind != 'GUEST_PENDING']
        pending = [r for r in same if r.kind == 'GUEST_PENDING']
        if len(declared) > 1:
            errors.append(f'{declared[1].where()}: 0x{address:08X} in section {section} is declared twice '
                          f'({declared[0].name} at {declared[0].where()}, {declared[1].name})')
        if declared and pending:
            errors.append(f'{pending[0].where()}: {pending[0].name} at 0x{address:08X} in section {section} is '
                          f'declared at {declared[0].where()}: delete the pending row')
        elif len(pending) > 1:
            errors.append(f'{pending[1].where()}: two pending rows for 0x{address:08X} in section {section}')
    names = {}
    for row in rows:
        if row.prototype_header:
            other = names.setdefault(row.call_name, row)
            if other is not row and (other.section, other.address) != (row.section, row.address):
                errors.append(f'{row.where()}: the call name {row.call_name} is already the function at '
                              f'{other.where()} (a body at several addresses is declared with GUEST_NATIVE_AS)')
    pending_names = {(r.namespace, r.name): r for r in rows if r.kind == 'GUEST_PENDING'}
    for row in rows:
        if row.kind != 'GUEST_PENDING' and (row.namespace, row.name) in pending_names:
            p = pending_names[(row.namespace, row.name)]
            if (p.section, p.address) != (row.section, row.address):
                errors.append(f'{p.where()}: {row.name} is declared at {row.where()} at another address')
    for row in rows:
        if row.kind == 'GUEST_PENDING' and not row.prototype_header:
            errors.append(f'{row.where()}: the pending row {row.name} has no prototype in a header of {row.owner}')


def section_ranges(root):
    """The game's sections as the table knows them: number -> (family, load address, size or None)."""
    path = os.path.join(root, SECTION_ROWS)
    ranges = {}
    if not os.path.exists(path):
        return ranges
    for m in SECTION_ROW.finditer(read(path)):
        number, family, size, address = m.groups()
        if address.startswith('0x'):
            ranges[int(number)] = (family, int(address, 16), int(size, 16) if size.startswith('0x') else None)
    return ranges


def check_data_rows(rows, data_rows, ranges, errors):
    def section_text(section):
        return 'kNoSection' if section is None else f'section {section}'

    by_slot, by_name = {}, {}
    for row in data_rows:
        where = section_text(row.section)
        other = by_slot.setdefault((row.section, row.address), row)
        if other is not row:
            errors.append(f'{row.where()}: 0x{row.address:08X} in {where} is named twice ({other.name} at '
                          f'{other.where()}, {row.name}): one name per data address')
        other = by_name.setdefault(row.name, row)
        if other is not row:
            errors.append(f'{row.where()}: the data name {row.name} is already the data row at {other.where()}')
        if not DATA_TYPE.fullmatch(row.type):
            errors.append(f'{row.where()}: the data row {row.name} has the type {row.type}: a data row\'s type is the '
                          f'toolkit\'s (guest::addr_t, a scalar, guest::Global<scalar>, guest::GlobalArray<scalar, n>)')
        if row.section is None:
            if not GUEST_MEMORY[0] <= row.address < GUEST_MEMORY[1]:
                errors.append(f'{row.where()}: the data row {row.name} at 0x{row.address:08X} is outside guest memory')
            for number, (family, address, size) in sorted(ranges.items()):
                if family in RESIDENT_FAMILIES and size is not None and address <= row.address < address + size:
                    errors.append(f'{row.where()}: the data row {row.name} at 0x{row.address:08X} lies in the image '
                                  f'of section {number}: declare it there')
                    break
        elif row.section in ranges:
            _, address, size = ranges[row.section]
            if row.address < address or (size is not None and row.address >= address + size):
                end = f'0x{address + size:08X}' if size is not None else 'its end'
                errors.append(f'{row.where()}: the data row {row.name} at 0x{row.address:08X} is outside section '
                              f'{row.section} (0x{address:08X} to {end})')
    functions = {(r.section, r.address): r for r in rows}
    for row in data_rows:
        function = functions.get((row.section, row.address))
        if function is not None:
            errors.append(f'{row.where()}: the data row {row.name} is at the address of the function '
                          f'{function.name} ({function.where()})')


def is_test_source(rel):
    return 'tests' in rel.split(os.sep)


def scan_calls(root, paths, errors, rows=()):
    # The program's own code (not its tests) reaching a pending row by its call object:
    # the call would end the program, since nothing is registered there.
    pending = {r.call_name: r for r in rows if r.kind == 'GUEST_PENDING'}
    pending_use = re.compile(r'\bcall::(' + '|'.join(sorted(map(re.escape, pending))) + r')\b') if pending else None
    for path in paths:
        text = without_preprocessor_lines(strip_comments_and_strings(read(path)))
        rel = os.path.relpath(path, root)
        if pending_use and not is_test_source(rel):
            for m in pending_use.finditer(text):
                p = pending[m.group(1)]
                errors.append(f'{rel}:{text.count(chr(10), 0, m.start()) + 1}: calls the pending row {p.name} '
                              f'(0x{p.address:08X} in section {p.section}, {p.where()}), which has no function: '
                              f'write its body')
        for pattern, message in ((UNTYPED_CALL, 'an untyped guest::call: use the call:: object of the callee or '
                                                'guest::call_pointer<Signature>'),
                                 (LITERAL_TARGET, 'a literal guest address as a call target: name the callee '
                                                  'by its call:: object')):
            for m in pattern.finditer(text):
                errors.append(f'{rel}:{text.count(chr(10), 0, m.start()) + 1}: {message}')


def scan_constants(root, paths, rows, data_rows, errors):
    """Refuses a constant whose value is a declared data address: the data row names it. An
    address that is also a function's (a buffer over an overlay's code) is left to the
    function rows; tests and test aids may lay their own data out in the memory outside
    every section's image, so a kNoSection row's address passes there."""
    functions = {r.address for r in rows}
    rows_at = {}
    for row in data_rows:
        if row.address not in functions:
            rows_at.setdefault(row.address, []).append(row)
    for path in paths:
        text = without_preprocessor_lines(strip_comments_and_strings(read(path)))
        rel = os.path.relpath(path, root)
        in_tests = bool({'tests', 'testing'} & set(rel.split(os.sep)))
        for statement in CONSTANT_STATEMENT.finditer(text):
            for m in ADDRESS_CONSTANT.finditer(statement.group(0)):
                found = [r for r in rows_at.get(int(m.group(2), 16), []) if not (in_tests and r.section is None)]
                if not found:
                    continue
                line = text.count('\n', 0, statement.start() + m.start()) + 1
                named = ', '.join(f'data::{r.name} ({r.where()})' for r in found)
                errors.append(f'{rel}:{line}: the constant {m.group(1)} names the data address {m.group(2)}, which '
                              f'has its data row: use {named}')


def write_if_changed(path, text):
    if os.path.exists(path) and read(path) == text:
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + '.tmp'
    with open(temporary, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(temporary, path)


def owner_header(owner, rows):
    callable_rows = sorted((r for r in rows if r.owner == owner and r.prototype_header),
                           key=lambda r: (r.section, r.address))
    includes = sorted({r.prototype_header for r in callable_rows})
    lines = [
        '#pragma once',
        '',
        f'// The typed calls of {owner}, generated from its declarations by tools/guest_calls; do not edit.',
        '',
        '#include "guest/call.h"',
    ]
    lines += [f'#include "{h}"' for h in includes]
    lines += ['', 'namespace call {', '']
    for r in callable_rows:
        full = '::' + (r.namespace + '::' if r.namespace else '') + r.name
        signature = f'decltype(&{full})'
        if r.kind == 'GUEST_SCRIPT_NATIVE' and r.prototype_header == SCRIPT_NATIVE_HEADER:
            signature = '::game::ScriptNative'
        lines.append(f'inline constexpr ::guest::Callee<{signature}> {r.call_name}{{"{r.name}", {r.section}, '
                     f'0x{r.address:08X}}};  // {r.path}')
    lines += ['', '}  // namespace call', '']
    return '\n'.join(lines)


def data_header(owner, data_rows):
    owned = sorted((r for r in data_rows if r.owner == owner), key=lambda r: (r.section is not None, r.section or 0,
                                                                             r.address))
    lines = [
        '#pragma once',
        '',
        f'// The data addresses of {owner}, generated from its declarations by tools/guest_calls; do not edit.',
        '',
        '#include "guest/global.h"',
        '',
        'namespace data {',
        '',
    ]
    for r in owned:
        where = 'kNoSection' if r.section is None else f'section {r.section}'
        lines.append(f'inline constexpr {r.type} {r.name}{{0x{r.address:08X}}};  // {where}, {r.path}')
    lines += ['', '}  // namespace data', '']
    return '\n'.join(lines)


def table(rows, data_rows):
    """Function rows, then data rows (section '-' for kNoSection), each with its columns."""
    lines = ['section\taddress\tname\tkind\towner\tdeclared\tprototype\ttype']
    for r in sorted(rows, key=lambda r: (r.section, r.address, r.kind)):
        kind = 'function' if r.kind == 'GUEST_ENTRY' else r.kind[len('GUEST_'):].lower()
        lines.append(f'{r.section}\t0x{r.address:08X}\t{r.call_name}\t{kind}\t{r.owner}\t{r.where()}\t'
                     f'{r.prototype_header or ""}\t')
    for r in sorted(data_rows, key=lambda r: (r.section is None, r.section or 0, r.address)):
        section = '-' if r.section is None else str(r.section)
        lines.append(f'{section}\t0x{r.address:08X}\t{r.name}\tdata\t{r.owner}\t{r.where()}\t'
                     f'data/{r.owner}.h\t{r.type}')
    return '\n'.join(lines) + '\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--out', help='the folder for calls/<owner>.h, data/<owner>.h and guest_symbols.tsv')
    parser.add_argument('--owners', required=True, help='the owners, separated by commas')
    parser.add_argument('--scan', action='append', default=[], help='a folder whose sources the call check reads')
    parser.add_argument('--stamp', help='touched after a successful run')
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    owners = owners_of(root, [o for o in args.owners.split(',') if o])
    errors = []
    rows, data_rows, texts = collect(root, owners, errors)
    find_prototypes(root, owners, rows, texts)
    check_rows(rows, errors)
    check_data_rows(rows, data_rows, section_ranges(root), errors)
    scanned = []
    for folder in args.scan:
        scanned += sources_below(os.path.join(root, folder), skip_tests=False)
    scan_calls(root, scanned, errors, rows)
    scan_constants(root, scanned, rows, data_rows, errors)
    if errors:
        for e in errors:
            print(f'error: {e}', file=sys.stderr)
        return 1
    if args.out:
        for owner in owners:
            write_if_changed(os.path.join(args.out, 'calls', owner.name + '.h'), owner_header(owner.name, rows))
            write_if_changed(os.path.join(args.out, 'data', owner.name + '.h'), data_header(owner.name, data_rows))
        write_if_changed(os.path.join(args.out, 'guest_symbols.tsv'), table(rows, data_rows))
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as f:
            f.write('')
    return 0


if __name__ == '__main__':
    sys.exit(main())
