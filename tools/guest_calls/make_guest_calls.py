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
names a literal guest address as a call target, code outside the tests that names a
pending row's call object (a call there would find no function), and guest code outside
the tests that reaches a declared function by its host name (a call, its host address, a
bare name in a table or an argument list) instead of its call:: object, which would
bypass the lookup and whatever a mod or a test registers at the function's address. Data rows are checked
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


# A guest function's definition or prototype: its name, then the guest memory base as the
# first parameter's type. A call passes the base itself (rdram, rdram_, script.rdram()).
DEFINITION_TAIL = re.compile(r'\s*(?:::)?(?:guest::)?(?:Rdram|uint8_t\s*\*)\b')
# A host name used as a value, not called: its address, or an element of a table.
VALUE_BEFORE = re.compile(r'(?:[{,(=?:]|\breturn)\s*$')
VALUE_AFTER = re.compile(r'\s*(?:[,});]|:(?!:))')
# A macro of the code's own (an upper-case name): its arguments may name the functions it
# defines or binds, which is no use of them.
MACRO_ARGUMENTS = re.compile(r'\b[A-Z][A-Z0-9_]*\s*\(')
KNOWN_NAMESPACE = 'game'


def without_guest_macros(text):
    """Blanks the declarations' macros (GUEST_FUNCTION(...) and the others), whose
    arguments name functions without using them."""
    out, last = [], 0
    for m in re.finditer(r'\bGUEST_[A-Z_]+\s*\(', text):
        if m.start() < last:
            continue
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
        out.append(text[last:m.start()])
        out.append(re.sub(r'[^\n]', ' ', text[m.start():i]))
        last = i
    out.append(text[last:])
    return ''.join(out)


def direct_uses(text, hosts, own=()):
    """The places where guest code reaches a declared guest function by its host name (a
    call, its address, or a bare name in a table or argument list) instead of its call::
    object: (offset of the name, offset after it, the name, 'call' or 'value').

    `text` has its comments and strings blanked; `hosts` maps each host name of namespace
    game to its row. A name qualified by another namespace, or reached from outside
    namespace game (where plain lookup does not find it), is another function; a
    definition or prototype (its first parameter the guest memory base's type) is no use;
    nor is a name that the text declares as a variable of its own, nor, unqualified, one
    of the names in `own`: the functions the text defines itself under a guest function's
    name (a helper of its own, another overload)."""
    if not hosts:
        return []
    namespace_at = namespaces_at(text)
    uses_game = re.search(r'\busing\s+namespace\s+(?:::)?game\s*;', text) is not None
    names = re.compile(r'(?<![\w.])(' + '|'.join(sorted(map(re.escape, hosts), key=len, reverse=True)) + r')\b')
    in_macro = []  # the spans of upper-case macros' arguments
    for m in MACRO_ARGUMENTS.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
        in_macro.append((m.end(), i))
    own_variables = set()
    for m in re.finditer(r'\b(\w+)\s*(?:=(?!=)|\{)', text):
        if m.group(1) in hosts:
            own_variables.add(m.group(1))
    found = []
    for m in names.finditer(text):
        name, start, end = m.group(1), m.start(1), m.end(1)
        before = text[:start]
        if before.endswith(('->', '.')):
            continue
        qualifier = re.search(r'((?:::)?(?:\w+::)*)$', before).group(1)
        if qualifier and qualifier.strip(':') != KNOWN_NAMESPACE:
            continue
        if not qualifier and name in own:
            continue
        if not qualifier:
            named = [part for part in namespace_at(start) if part and part != '(anonymous)']
            if not (named and named[0].split('::')[0] == KNOWN_NAMESPACE) and not uses_game:
                continue
        head = start - len(qualifier)
        rest = text[end:]
        if re.match(r'\s*\(', rest):
            if DEFINITION_TAIL.match(rest[rest.index('(') + 1:]):
                continue
            if re.search(r'\bdecltype\s*\(\s*&?\s*$', text[:head]):
                continue
            found.append((head, end, name, 'call'))
        elif text[:head].endswith('&'):
            if re.search(r'\bdecltype\s*\(\s*&$', text[:head]) or re.search(r'&&$', text[:head]):
                continue
            found.append((head - 1, end, name, 'value'))
        elif (name not in own_variables and VALUE_BEFORE.search(text[:head]) and VALUE_AFTER.match(rest) and
              not any(a <= head < b for a, b in in_macro)):
            found.append((head, end, name, 'value'))
    return found


def scan_direct_uses(root, paths, rows, errors):
    """Refuses, in guest code outside the tests, a guest function reached by its host name:
    every call goes through the lookup at the callee's address (its call:: object), so that
    a replacement or a hook registered there sees it."""
    hosts = {r.name: r for r in rows if r.prototype_header and r.namespace == KNOWN_NAMESPACE and
             r.kind != 'GUEST_PENDING'}
    for path in paths:
        rel = os.path.relpath(path, root)
        parts = rel.split(os.sep)
        if parts[0] != GUEST_FOLDER or {'tests', 'testing'} & set(parts):
            continue
        text = strip_comments_and_strings(read(path))
        text = '\n'.join('' if line.lstrip().startswith('#include') else line for line in text.split('\n'))
        text = without_guest_macros(text)
        own = {name for name in re.findall(r'\b(\w+)\s*\(' + DEFINITION_TAIL.pattern, text) if name in hosts and
               hosts[name].path != rel and not rel.endswith(os.sep + hosts[name].prototype_header)}
        for start, _, name, kind in direct_uses(text, hosts, own):
            row = hosts[name]
            line = text.count('\n', 0, start) + 1
            what = 'calls' if kind == 'call' else 'takes the host function of'
            errors.append(f'{rel}:{line}: {what} the guest function {name} by its host name, which bypasses the '
                          f'lookup: use call::{row.call_name} (call::{row.call_name}.address for a table, with '
                          f'guest::call_pointer)')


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
    scan_direct_uses(root, scanned, rows, errors)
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
