#!/usr/bin/env python3
"""Refuses guest code whose object reaches a guest function's host form other than through
the lookup, whatever the source spelled.

A guest function's host form is the function its registration hands to the registered
entry (`guest::entry<&function>`, which the registration macros instantiate): the entries
that the objects of the registering files define (the file of each function's row in the
generator's guest_host_forms.tsv) say which symbol is the host form of which function.
Reading the records of every guest library's objects (scan_guest_objects.py) and of the
runtime's natives (whose services are guest functions too), the check fails where an
object of guest code relocates
- against a host form anywhere but in that function's own entry: a call, an address in a
  table, a reference through a declaration of its own, whichever name the source gave it;
- against a function's entry (or instantiates one) outside the function's registration:
  the entry run by its address rather than found by the lookup. A function only an
  overlay's records name is registered by the file that binds it (RECORD_BINDINGS of
  tools/guest_calls/rules.py), whose row the generator writes; the entry of a function
  without a row is registered nowhere, and is a fault wherever it stands;
- against the functions that hand out the rows of every registration (REGISTRATION_ROWS),
  where a row's entry is found by name and run past the lookup.
The one native whose body guest code calls by its host form (HOST_FORM_PLACES of
tools/guest_calls/rules.py names it, with the header it is called through) is let be in
one object: the one the build compiled from the native's own place in guest code, that
source alone (--host-form-caller, which the build gives from the guest library's sources
and compiles outside the library's batches), by the build's compile commands. The check
reads no file name from an object's debugging information, which compiler flags write
(-ffile-prefix-map, -fdebug-prefix-map) and which an object a compiler cache brought from
another checkout writes for that checkout: whatever an object says of its files, a
relocation against that host form in any other object is refused, a call of the header's
inline function among them, and so is one in a unit that holds the place with other files.

A guest library compiles a batch of its files as one unit, one object: the compiler binds
a reference to a function the same unit defines without a trace in the object. There the
marks that open the unit (unit/<owner>.h) refuse every name of the function, and the scan
has read from the unit's preprocessed source what would get round them (preprocessed.py:
a binding to a linker symbol, a pragma that silences the marks, a line marker), which the
check refuses at its file and line. Where a unit's object reaches a host form, the check
names the file by compiling the unit's leading files again (halving) until their object
reaches it.

An object the check cannot read (of another format, or of a link-time build that holds
only the compiler's intermediate code) fails the scan, which names it.

Each fault names the file (of the object's compile), the function (its name, address and
section, from the generator's guest_host_forms.tsv; a native's body that stands in for
several routines by its own name, then each of them) and where in the object.

  check_guest_objects.py --scans LIST --host-forms guest_host_forms.tsv --root SRC
                         --commands compile_commands.json [--host-form-caller FUNCTION=SOURCE ...]
                         [--stamp FILE]

The stamp is made where the check passes and there is none, and removed where it fails.

LIST holds the records of one library a line (scan_guest_objects.py's output).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # the build runs this from the source tree, which it keeps clean

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'guest_calls'))
import elf  # noqa: E402
import summary  # noqa: E402
import units  # noqa: E402
from rules import HOST_FORM_PLACES  # noqa: E402

# The names an entry's mangled name reads back with start so (summary.ENTRY_SYMBOLS).
ENTRY_NAMES = ('guest::entry<', 'guest::abi::invoke_with<', 'guest::abi::invoke<')
# The guest functions whose host form guest code may call in one place, by the host form's
# qualified name.
PLACED = frozenset(function for function, _ in HOST_FORM_PLACES.values())
# The functions that hand out the rows of every registration (recomp/guest_declaration.h,
# guest/section.h), by the start of their mangled names: the runtime's start and the
# tools read them; guest code that does can call any row's entry past the lookup.
REGISTRATION_ROWS = ('_ZN5guest18declared_functionsE', '_ZN5guest22assemble_section_tableE')
RULE = 'reaches-a-host-form'
ROWS_RULE = 'reads-the-registration-rows'


class CheckError(Exception):
    pass


def demangle(names):
    """Each mangled name read back (c++filt, one batch)."""
    names = sorted(names)
    if not names:
        return {}
    result = subprocess.run(['c++filt'], input='\n'.join(names) + '\n', capture_output=True, text=True)
    lines = result.stdout.split('\n')
    if result.returncode != 0 or len(lines) < len(names):
        raise CheckError(f'c++filt failed: {result.stderr.strip()}')
    return dict(zip(names, lines))


def function_name(readable):
    """The qualified name of a function read back with its parameters:
    `game::divide_s64(unsigned char*, long, long)` -> `game::divide_s64`."""
    return readable.replace('(anonymous namespace)', '{anonymous}').split('(', 1)[0]


def entry_function(readable):
    """The function an entry's name read back registers, its first template argument:
    `void guest::entry<&game::divide_s64>(...)` -> `game::divide_s64`,
    `void guest::abi::invoke<&game::divide_s64, long, long, long, 0ul, 1ul>(...)` -> the same, and
    `void guest::entry<&(os_noop_recomp(unsigned char*))>(...)` -> `os_noop_recomp`."""
    starts = [(readable.find(name), name) for name in ENTRY_NAMES if readable.find(name) >= 0]
    if not starts:
        return None
    start, name = min(starts)
    depth, at = 0, start + len(name)
    for end in range(at, len(readable)):
        character = readable[end]
        if character in '<(':
            depth += 1
        elif character in '>)':
            depth -= 1
        if depth < 0 or (depth == 0 and character == ','):
            break
    else:
        return None
    argument = readable[at:end].strip()
    if argument.startswith('&'):
        argument = argument[1:].strip()
    if argument.startswith('(') and argument.endswith(')'):
        argument = argument[1:-1]
    return function_name(argument)


class HostForms:
    """The host form of each guest function, from the entries that register it: its mangled
    name -> the function's qualified name, and each entry -> the host forms it registers
    (the only code that relocates against them). An entry registers its function only in
    the object compiled from the file that the generator's table (`rows`) says registers
    the function (for a function only an overlay's records name, the file that binds it):
    anywhere else it is guest code that reaches the function past the lookup, and the
    entry of a function the table has no row for registers it nowhere. A function one
    place may call by its host form (PLACED) is called so in the object compiled from the
    source `callers` gives for it alone (qualified name -> the source's path)."""

    def __init__(self, summaries, rows, root, callers=None):
        self.root = root
        self.callers = callers or {}
        self.registering = {}  # qualified name -> the files (from the root) that register it
        for host, entries in rows.items():
            self.registering[host] = {row.declared.rsplit(':', 1)[0] for row in entries}
        wanted = set()
        for s in summaries:
            wanted.update(s.entries)
            wanted.update(s.defined)
            wanted.update(name for name in s.outside if name.startswith(summary.ENTRY_SYMBOLS))
            for names in s.in_sections.values():
                wanted.update(names)
        self.readable = demangle(wanted)
        self.files = {}  # object -> its files, from the root
        self.function = {}  # mangled host form -> qualified name
        self.registers = {}  # mangled entry -> mangled host forms
        for s in summaries:
            defined = {}
            for name in s.defined:
                defined.setdefault(function_name(self.readable[name]), []).append(name)
            for entry, section in s.entries.items():
                function = self.entry_function(entry)
                if function is None:
                    raise CheckError(f'{s.path}: cannot read the function the entry {entry} registers')
                if not self.registers_here(entry, s):
                    continue
                # The entry calls its function, unless it holds the body inlined: then the
                # function is defined beside it.
                found = [n for n in s.in_sections[section] if function_name(self.readable[n]) == function]
                for name in found or defined.get(function, []):
                    self.function[name] = function
                    self.registers.setdefault(entry, set()).add(name)

    def entry_function(self, entry):
        """The function an entry's mangled name registers, or None."""
        if entry not in self.readable:
            self.readable.update(demangle([entry]))
        return entry_function(self.readable[entry])

    def registers_here(self, entry, s):
        """Whether the entry, in the object `s`, is its function's registration."""
        files = self.registering.get(self.entry_function(entry))
        if files is None:
            return False
        if s.path not in self.files:
            self.files[s.path] = {os.path.relpath(f, self.root) for f in s.files}
        return bool(files & self.files[s.path])

    def reached(self, name):
        """Whether relocating against `name` reaches a host form guest code must not reach
        (but in its place, where it has one)."""
        return name in self.function

    def stray_entry(self, name, s):
        """The function whose entry `name` is, where relocating against it in the object `s`
        reaches the function outside its registration."""
        if not name.startswith(summary.ENTRY_SYMBOLS) or self.registers_here(name, s):
            return None
        return self.entry_function(name)

    def calls_in_its_place(self, name, s):
        """Whether relocating against the host form `name` in the object `s`, one the build
        compiled, is its one place's call: the object was compiled from the source that may
        call that function by its host form, alone."""
        caller = self.callers.get(self.function[name])
        return caller is not None and s.files == [caller]


# How a fault reaches: by a host form, by an entry outside the function's registration, or
# by the rows of every registration, from which any function's entry can be taken.
HOST_FORM, ENTRY, ROWS = 'host form', 'entry', 'rows'


class Fault:
    """An object's relocation that reaches a guest function past the lookup: the object,
    the symbol relocated against, the section and offset where it stands, the function
    reached (None for the registration rows) and how (HOST_FORM, ENTRY or ROWS)."""

    def __init__(self, path, symbol, section, offset, function, how):
        self.path, self.symbol, self.section, self.offset = path, symbol, section, offset
        self.function, self.how = function, how


def faults_in(s, host_forms, built=True):
    """Where an object relocates against a host form outside that function's own entry (and
    outside its one place, in an object the build compiled: `built`), against an entry
    outside its function's registration, or against the registration rows."""
    own = {}  # section -> the host forms its entries register here
    for entry, at in s.entries.items():
        if host_forms.registers_here(entry, s):
            own.setdefault(at, set()).update(host_forms.registers.get(entry, set()))
    relocated = sorted(s.outside.items()) + [(name, (section, 0)) for section, names in sorted(s.in_sections.items())
                                             for name in sorted(names)]
    found = []
    for name, (section, offset) in relocated:
        stray = host_forms.stray_entry(name, s)
        if host_forms.reached(name) and name not in own.get(section, ()):
            if not (built and host_forms.calls_in_its_place(name, s)):
                found.append(Fault(s.path, name, section, offset, host_forms.function[name], HOST_FORM))
        elif stray is not None:
            found.append(Fault(s.path, name, section, offset, stray, ENTRY))
        elif name.startswith(REGISTRATION_ROWS):
            found.append(Fault(s.path, name, section, offset, None, ROWS))
    return found


# The section and address of a row of a function only an overlay's records name, bound
# where they name it.
BOUND = '-'


class Row:
    """A row of guest_host_forms.tsv: a registered function, or one bound where its
    overlay's records name it (section and address None, declared where it is bound)."""

    def __init__(self, line):
        self.host, self.call, section, address, self.owner, self.declared = line.split('\t')
        if (section == BOUND) != (address == BOUND):
            raise ValueError(line)
        self.section = None if section == BOUND else int(section)
        self.address = None if address == BOUND else int(address, 16)


def read_rows(path):
    """The rows of guest_host_forms.tsv by host form."""
    rows = {}
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines[1:], 2):
        try:
            row = Row(line)
        except ValueError:
            raise CheckError(f'{path}:{number}: not a row of host forms') from None
        rows.setdefault(row.host, []).append(row)
    return rows


def check_every_row_found(rows, owners, host_forms):
    """Each function of an owner whose objects were read has its host form among them: a
    registration that stops going through the entry the check reads fails here, rather than
    leaving its function unchecked."""
    found = set(host_forms.function.values())
    missing = sorted((row.declared, host) for host, entries in rows.items() for row in entries
                     if row.owner in owners and host not in found)
    if missing:
        declared, host = missing[0]
        raise CheckError(f'{declared}: no object of its owner registers the host form of {host} through '
                         f'guest::entry, which the check reads ({len(missing)} functions so)')


def read_callers(given, root):
    """The source whose object may call each function of HOST_FORM_PLACES by its host form,
    from FUNCTION=SOURCE (SOURCE from the root, or absolute): qualified name -> the
    source's normalised path."""
    callers = {}
    for text in given:
        function, _, source = text.partition('=')
        if function not in PLACED or not source:
            raise CheckError(f'--host-form-caller {text}: not FUNCTION=SOURCE for a function one place of guest code '
                             f'may call by its host form (HOST_FORM_PLACES: {", ".join(sorted(PLACED))})')
        callers[function] = os.path.normpath(os.path.join(root, source))
    return callers


def read_scans(path):
    """(role, owner, summaries) of each library's records listed in `path`."""
    libraries = []
    with open(path, encoding='utf-8') as f:
        listed = [line.strip() for line in f if line.strip()]
    for scan in listed:
        try:
            with open(scan, encoding='utf-8') as f:
                records = json.load(f)
            libraries.append((records['role'], records['owner'],
                              [summary.Summary.from_record(r) for r in records['objects']]))
        except (ValueError, KeyError, TypeError):
            raise CheckError(f'{scan}: not the records of a scan') from None
    return libraries


class FileNamer:
    """Names the file of a unit whose code reaches a fault's host form: the last of the
    fewest leading files whose object reaches it, or None where they do not show it. The
    leading files of a unit are compiled once for all its faults, and only the first
    MOST_UNITS units at fault are compiled again at all: a change that breaks the rule
    everywhere is told at once, its units named whole."""
    MOST_UNITS = 4

    def __init__(self, host_forms, folder):
        self.host_forms, self.folder = host_forms, folder
        self.compiled = {}  # (unit source, leading files) -> the faults of their object, or None
        self.units = []

    def faults_of_leading(self, unit, count):
        key = (unit.source, count)
        if key not in self.compiled:
            output = unit.compile_leading(count, self.folder)
            # The leading files compiled again are no object of the build's, and no place.
            self.compiled[key] = None if output is None else \
                faults_in(summary.summarize(output, unit.files[:count]), self.host_forms, built=False)
        return self.compiled[key]

    def name(self, fault, unit):
        if len(unit.files) == 1:
            return unit.files[0]
        if unit.source not in self.units:
            if len(self.units) >= self.MOST_UNITS:
                return None
            self.units.append(unit.source)

        def reaches(count):
            faults = self.faults_of_leading(unit, count)
            return faults is not None and any(f.symbol == fault.symbol for f in faults)

        low, high = 1, len(unit.files)
        if not reaches(high):
            return None
        while low < high:
            middle = (low + high) // 2
            if reaches(middle):
                high = middle
            else:
                low = middle + 1
        return unit.files[low - 1]


def reached_function(host, entries):
    """The guest function a host form is, as a fault names it: a function at its address by
    its call name, or a body that several rows register (a native standing in for several
    routines, or one row under another name) by its own name, then each of its rows."""
    at = [f'(0x{r.address:08X} in section {r.section}, declared at {r.declared})' for r in entries]
    if len(entries) == 1 and entries[0].call == host.rsplit('::', 1)[-1]:
        return f'the guest function {entries[0].call} {at[0]}'
    return f'the guest function {host}, the body of ' + ', '.join(f'{r.call} {a}' for r, a in zip(entries, at))


def report(fault, file, rows, root, unit, callers):
    if file is not None:
        where = os.path.relpath(file, root)
        if len(unit.files) > 1 and callers.get(fault.function) == file:
            where += (' (the place of the call, which the check lets be only in an object of its own: compile it '
                      'outside the guest library\'s batches)')
    else:
        where = 'one of ' + ', '.join(os.path.relpath(f, root) for f in unit.files) + ' (compiled as one unit)'
    holder, is_symbol = summary.holder_of(fault.path, fault.section, fault.offset)
    holder = demangle([holder])[holder] if is_symbol else holder
    if fault.how == ROWS:
        rows_function = function_name(demangle([fault.symbol])[fault.symbol])
        return (f'error: {where} reads the registration rows ({rows_function}), in {holder}: guest code reaches a guest '
                f'function through its call:: object or the lookup, never by a row\'s entry [{ROWS_RULE}]')
    entries = rows.get(fault.function, [])
    if not entries:
        return (f'error: {where} reaches the guest function {fault.function} by its registered entry, in {holder}, '
                f'but no registration declares it and no binding of an overlay\'s records binds it: register it '
                f'beside its definition, or bind it where the records that name it are read (RECORD_BINDINGS) '
                f'[{RULE}]')
    row = entries[0]
    if row.address is None:
        calls = 'the lookup, at the address the records hold (guest::call_pointer)'
        what = f'the guest function {row.call} (bound where its overlay\'s records name it, at {row.declared})'
    else:
        calls = ', '.join(dict.fromkeys(f'call::{r.call}' for r in entries))
        what = reached_function(fault.function, entries)
    how = 'by its host form' if fault.how == HOST_FORM else 'by its registered entry, outside its registration'
    return f'error: {where} reaches {what} {how}, in {holder}, not through the lookup: call it through {calls} [{RULE}]'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--scans', required=True, help='the list of the libraries\' records')
    parser.add_argument('--host-forms', required=True, help="the generator's guest_host_forms.tsv")
    parser.add_argument('--root', required=True, help='the source tree, which the faults name files from')
    parser.add_argument('--commands', required=True, help='compile_commands.json, which says where each object was '
                        'compiled and names the file of a unit at fault')
    parser.add_argument('--host-form-caller', action='append', default=[], metavar='FUNCTION=SOURCE',
                        help='the source whose object alone may call FUNCTION (of HOST_FORM_PLACES) by its host form')
    parser.add_argument('--stamp', help='made once the check passes')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    try:
        callers = read_callers(args.host_form_caller, root)
        libraries = read_scans(args.scans)
        rows = read_rows(args.host_forms)
        commands = units.CompileCommands(args.commands)
        host_forms = HostForms([s for _, _, summaries in libraries for s in summaries], rows, root, callers)
        check_every_row_found(rows, {owner for _, owner, _ in libraries}, host_forms)
        guest = [s for role, _, summaries in libraries if role == 'guest' for s in summaries]
        lines = [f'error: {os.path.relpath(f.file, root)}:{f.line}: {f.what}: guest code reaches a guest function '
                 f'only through its call:: object [{f.rule}]' for s in guest for f in s.findings]
        faults = list({(f.path, f.symbol): f for s in guest for f in faults_in(s, host_forms)}.values())
        with tempfile.TemporaryDirectory() as folder:
            namer = FileNamer(host_forms, folder)
            for fault in faults:
                unit = commands.unit_of(fault.path)
                file = namer.name(fault, unit)
                lines.append(report(fault, file, rows, root, unit, callers))
        lines = list(dict.fromkeys(lines))
    except (CheckError, elf.ElfError, units.UnitError, OSError) as error:
        lines = [f'error: {error}']
    if lines:
        for line in lines:
            print(line, file=sys.stderr)
        if args.stamp and os.path.exists(args.stamp):
            os.remove(args.stamp)
        return 1
    # The stamp is made once and left as it is while the check passes, so that the programs
    # that link once it has passed do not link again for it.
    if args.stamp and not os.path.exists(args.stamp):
        with open(args.stamp, 'w', encoding='utf-8') as f:
            f.write('')
    return 0


if __name__ == '__main__':
    sys.exit(main())
