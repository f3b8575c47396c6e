#!/usr/bin/env python3
"""One compile row of the object check: a case of a source that names a guest function's
host form (or, as it stands, does not), compiled into objects as guest code is and handed
to the object check, which must refuse it for its own reason, naming the file and the
function, or pass it as it stands.

The fixture is a tree with one guest library, OWNER, whose functions (callee_add, a script
native, a native whose body one place of guest code calls) are another file's to the source
(guest/common/tests/compile/host_forms), beside the stand-ins of that place and of a file
that binds a function only an overlay's records name. The row writes the generator's table
of the tree, puts SOURCE beside the library's own source (guest/OWNER/src/<name>), adds to
the table the rows of the source's own registrations for the case (read as the generator
reads them: one it cannot read has none) and compiles the source with -D<MACRO>=<CASE> two
ways, each with its compile commands, then runs the scan and the check on the objects:

- alone: the source as its own object, with the marks off (the headers unmarked, the
  deprecation no error, as what the marks and the generator miss would leave it), beside
  the library's source compiled as guest code;
- in one unit, as a guest library compiles a batch of its files (the unit's marks first,
  the marked headers, the deprecation an error): the source and the library's source, in
  either order.

What the row expects (EXPECT):
- reaches: the case's object reaches a function of another file: alone, the check fails
  with "reaches-a-host-form", naming the source and the function at its address (as the
  generator's table of the tree has it);
  in one unit, it fails at the compiler with the mark's message at a line of the source,
  or at the check with a fault at the source;
- within: the case names only a function of its own file, which its object cannot tell
  from the file's own code: it fails in one unit as above (alone, the marks and the
  generator hold it);
- refused: it fails alone at the check with a fault at the source, and in one unit as above;
- passes: it passes the check alone and compiles and passes in one unit;
- unreadable: its object is one the check cannot read (FLAGS make it so): alone and in one
  unit, the scan fails naming that object.

FLAGS are compiler options of the source's own compiles (alone, and the unit's).

  object_row.py --compiler CXX --fixture DIR --owner callee --source FILE --macro NAME --case N
                --expect reaches|within|refused|passes|unreadable --work DIR --includes "a;b"
                --definitions "A;B" --options="X;Y" [--flags="X;Y"]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'guest_calls'))
import reading  # noqa: E402
import writing  # noqa: E402

GENERATOR = os.path.join(os.path.dirname(HERE), 'guest_calls', 'make_guest_calls.py')
SCAN = os.path.join(HERE, 'scan_guest_objects.py')
CHECK = os.path.join(HERE, 'check_guest_objects.py')
MARK = 'a guest function is called through its typed call'
# A reach the check reports: the file, then the function, its address and section.
REACH = r'^error: (\S+) reaches the guest function (\w+) \(0x([0-9A-F]{8}) in section (\d+), .*\[reaches-a-host-form\]$'
# What the scan says of an object it cannot read, after the object's path.
UNREADABLE = ': the object check cannot read it'


class RowError(Exception):
    pass


# A directive that opens a case (`#if MACRO == n`, `#elif MACRO == n`), and the directives
# that open and close a conditional block.
CASE = r'^\s*#\s*(?:el)?if\s+{macro}\s*==\s*(\d+)\b'
OPENING = re.compile(r'^\s*#\s*if')
CLOSING = re.compile(r'^\s*#\s*endif\b')


def case_text(text, macro, case):
    """The source as the generator reads it for one case: its lines outside every case, and
    the case's own block (None: no block), with every other line and the case directives
    blank, so that each line keeps its number."""
    opens = re.compile(CASE.format(macro=re.escape(macro)))
    lines = []
    depth, current = 0, None  # the depth of conditional blocks in the cases, the case whose block it is
    for line in text.split('\n'):
        m = opens.match(line)
        if m and depth <= 1:
            depth, current = 1, int(m.group(1))
            lines.append('')
            continue
        if current is not None:
            if OPENING.match(line):
                depth += 1
            elif CLOSING.match(line):
                depth -= 1
                if depth == 0:
                    current = None
                    lines.append('')
                    continue
        kept = current is None or (case is not None and current == int(case))
        lines.append(line if kept else '')
    return '\n'.join(lines)


def run(arguments, cwd=None):
    return subprocess.run(arguments, cwd=cwd, capture_output=True, text=True)


class Row:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        self.tree = os.path.join(self.work, 'tree')
        self.out = os.path.join(self.work, 'out')
        self.name = os.path.basename(args.source)
        self.source = os.path.join(self.tree, 'guest', args.owner, 'src', self.name)
        self.library = os.path.join(self.tree, 'guest', args.owner, 'src', args.owner + '.cpp')
        self.rel = os.path.relpath(self.source, self.tree)
        self.own_flags = [f for f in args.flags.split(';') if f]

    def functions(self):
        """(call name, address, section) of each function at an address in the generator's
        table of the tree."""
        with open(os.path.join(self.out, 'guest_host_forms.tsv'), encoding='utf-8') as f:
            rows = [line.split('\t') for line in f.read().splitlines()[1:]]
        return {(r[1], int(r[3], 16), int(r[2])) for r in rows if r[3] != '-'}

    def prepare(self):
        shutil.rmtree(self.work, ignore_errors=True)
        shutil.copytree(os.path.join(self.args.fixture, 'guest'), os.path.join(self.tree, 'guest'))
        guest = os.path.join(self.tree, 'guest')
        owners = [self.args.owner] + sorted(o for o in os.listdir(guest) if o != self.args.owner and
                                            os.path.isdir(os.path.join(guest, o, 'src')))
        result = run([sys.executable, GENERATOR, '--root', self.tree, '--out', self.out, '--owners', ','.join(owners),
                      '--scan', 'guest'])
        if result.returncode != 0:
            raise RowError(f'the generator refused the fixture tree:\n{result.stderr}')
        with open(self.args.source, encoding='utf-8') as f:
            text = f.read()
        with open(self.source, 'w', encoding='utf-8') as f:
            f.write(case_text(text, self.args.macro, self.args.case))
        self.add_own_rows()
        shutil.copy(self.args.source, self.source)

    def add_own_rows(self):
        """Adds to the generator's table of host forms the rows of the source's own
        registrations (for the case), read as the generator reads them: a source that
        registers a function of its own (as a file of the library does) registers it in the
        table too. One the generator cannot read has no row."""
        sources = reading.Sources(self.tree)
        owners = reading.owners_of(self.tree, [self.args.owner])
        rows = [r for r in reading.collect(self.tree, owners, sources).rows if r.path == self.rel]
        table = os.path.join(self.out, 'guest_host_forms.tsv')
        with open(table, 'a', encoding='utf-8') as f:
            f.write(''.join(writing.host_form_table(rows, []).splitlines(keepends=True)[1:]))

    def flags(self, marked):
        owner_include = os.path.join(self.tree, 'guest', self.args.owner, 'include')
        flags = ['-std=c++20', '-O2', '-g', '-Wall', '-Wextra', '-Werror']
        if marked:
            flags += [o for o in self.args.options.split(';') if o] + [f'-I{self.out}/marked']
        else:
            flags += ['-Wno-error=deprecated-declarations', '-Wno-deprecated-declarations']
        flags.append(f'-I{owner_include}')
        for folder in sorted(os.listdir(os.path.join(self.tree, 'guest'))):
            include = os.path.join(self.tree, 'guest', folder, 'include')
            if include != owner_include and os.path.isdir(include):
                flags.append(f'-I{include}')
        flags.append(f'-I{self.out}')
        flags.append(f'-I{self.tree}')  # where a case includes a source by its path in the tree
        if marked:
            flags += [f'-D{d}' for d in self.args.definitions.split(';') if d]
        flags += [f'-I{i}' for i in self.args.includes.split(';') if i]
        return flags + [f'-D{self.args.macro}={self.args.case}']

    def compile(self, source, obj, marked, own_flags=True):
        arguments = [self.args.compiler] + self.flags(marked) + (self.own_flags if own_flags else []) + \
            ['-o', obj, '-c', source]
        return {'directory': self.work, 'file': source, 'arguments': arguments}, run(arguments, cwd=self.work)

    def check(self, objects, entries, folder):
        """Runs the scan and the check on the objects: (the step that failed, or None where
        both passed, and the output of the last run)."""
        commands = os.path.join(folder, 'compile_commands.json')
        with open(commands, 'w', encoding='utf-8') as f:
            json.dump(entries, f)
        listing = os.path.join(folder, 'objects.txt')
        with open(listing, 'w', encoding='utf-8') as f:
            f.write('\n'.join(objects) + '\n')
        records = os.path.join(folder, 'records.json')
        result = run([sys.executable, SCAN, '--role', 'guest', '--owner', self.args.owner, '--objects', listing,
                      '--commands', commands, '--root', self.tree, '--out', records])
        if result.returncode != 0:
            return 'scan', result.stderr
        scans = os.path.join(folder, 'scans.txt')
        with open(scans, 'w', encoding='utf-8') as f:
            f.write(records + '\n')
        result = run([sys.executable, CHECK, '--scans', scans, '--host-forms', os.path.join(self.out,
                      'guest_host_forms.tsv'), '--root', self.tree, '--commands', commands])
        return ('check' if result.returncode != 0 else None), result.stderr

    def alone_object(self):
        """The source's object alone."""
        return os.path.join(self.work, 'alone', self.name + '.o')

    def alone(self):
        """The source as its own object, unmarked, beside the library's source: (the step
        that failed, or None, and its output), as check() gives them."""
        folder = os.path.dirname(self.alone_object())
        os.makedirs(folder)
        entries, objects = [], []
        for source, marked in ((self.source, False), (self.library, True)):
            obj = os.path.join(folder, os.path.basename(source) + '.o')
            entry, result = self.compile(source, obj, marked, own_flags=source == self.source)
            if result.returncode != 0:
                raise RowError(f'{os.path.basename(source)} does not compile:\n{result.stderr}')
            entries.append(entry)
            objects.append(obj)
        return self.check(objects, entries, folder)

    def unit_object(self, first):
        """The object of the unit whose first file is `first`."""
        return os.path.join(self.work, 'unit_' + os.path.basename(first), 'unity_0_cxx.cxx.o')

    def unit(self, first):
        """The source and the library's source as one unit of guest code, `first` first:
        (where it failed, its output), where None, 'compiler', 'scan' or 'check'."""
        obj = self.unit_object(first)
        folder, source = os.path.dirname(obj), obj[:-len('.o')]
        os.makedirs(folder)
        files = [first] + [f for f in (self.source, self.library) if f != first]
        with open(source, 'w', encoding='utf-8') as f:
            f.write('/* generated by the object row */\n\n')
            for file in files:
                f.write(f'#include "unit/{self.args.owner}.h"\n#include "{file}"\n\n')
        entry, result = self.compile(source, obj, True)
        if result.returncode != 0:
            return 'compiler', result.stderr
        return self.check([obj], [entry], folder)


def refused_alone(row, naming_the_function):
    where, output = row.alone()
    if where is None:
        return ['alone: the check passed it']
    if where == 'scan':
        return [f'alone: the scan failed:\n{output}']
    if naming_the_function:
        functions = row.functions()
        named = [m for m in re.finditer(REACH, output, re.M) if m.group(1) == row.rel and
                 (m.group(2), int(m.group(3), 16), int(m.group(4))) in functions]
        if not named:
            return [f'alone: the check failed, but not naming {row.rel} and a function of the tree at its '
                    f'address:\n{output}']
    elif not re.search(rf'^error: {re.escape(row.rel)}\b', output, re.M):
        return [f'alone: the check failed, but not naming {row.rel}:\n{output}']
    return []


def refused_in_one_unit(row):
    failures = []
    for first in (row.source, row.library):
        where, output = row.unit(first)
        order = f'in one unit, {os.path.basename(first)} first'
        if where is None:
            failures.append(f'{order}: it compiled and the check passed it')
        elif where == 'scan':
            failures.append(f'{order}: the scan failed:\n{output}')
        elif where == 'compiler' and not re.search(rf'{re.escape(row.name)}:\d+:\d+: error: [^\n]*{MARK}', output):
            failures.append(f'{order}: it failed to compile, but not with the mark at {row.name}:\n{output}')
        elif where == 'check' and not re.search(rf'^error: {re.escape(row.rel)}\b', output, re.M):
            failures.append(f'{order}: the check failed, but not naming {row.rel}:\n{output}')
    return failures


def passed(row):
    failures = []
    where, output = row.alone()
    if where is not None:
        failures.append(f'alone: the {where} refused it:\n{output}')
    for first in (row.source, row.library):
        where, output = row.unit(first)
        if where is not None:
            failures.append(f'in one unit, {os.path.basename(first)} first: the {where} refused it:\n{output}')
    return failures


def unreadable(row):
    failures = []
    for order, (where, output), obj in [('alone', row.alone(), row.alone_object())] + \
            [(f'in one unit, {os.path.basename(first)} first', row.unit(first), row.unit_object(first))
             for first in (row.source, row.library)]:
        if where != 'scan':
            failures.append(f'{order}: the {where or "check"} {"passed it" if where is None else "failed"}, not the '
                            f'scan:\n{output}')
        elif not re.search(rf'^error: {re.escape(obj)}: .*{re.escape(UNREADABLE)}', output, re.M):
            failures.append(f'{order}: the scan failed, but not naming {obj} as an object it cannot read:\n{output}')
    return failures


EXPECTATIONS = {
    'reaches': lambda row: refused_alone(row, True) + refused_in_one_unit(row),
    'within': refused_in_one_unit,
    'refused': lambda row: refused_alone(row, False) + refused_in_one_unit(row),
    'passes': passed,
    'unreadable': unreadable,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    for name in ('compiler', 'fixture', 'owner', 'source', 'macro', 'case', 'work'):
        parser.add_argument('--' + name, required=True)
    parser.add_argument('--expect', required=True, choices=sorted(EXPECTATIONS))
    for name in ('includes', 'definitions', 'options', 'flags'):
        parser.add_argument('--' + name, default='')
    args = parser.parse_args()
    row = Row(args)
    try:
        row.prepare()
        failures = EXPECTATIONS[args.expect](row)
    except RowError as error:
        print(f'error: {error}', file=sys.stderr)
        return 1
    if failures:
        print('\n'.join(failures), file=sys.stderr)
        return 1
    print(f'case {args.case}: {args.expect}, as expected')
    return 0


if __name__ == '__main__':
    sys.exit(main())
