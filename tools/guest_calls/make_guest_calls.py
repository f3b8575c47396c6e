#!/usr/bin/env python3
"""Writes the guest symbol table, its typed calls and the marked headers of guest code.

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
the owner declares, typed with decltype from that prototype; data/<owner>.h, the owner's
data names; guest_symbols.tsv, the whole table; and marked/<header> for every public
header of every owner: the header as guest code includes it (the guest libraries search
marked/ first), followed by a deprecated redeclaration of each guest function it
declares, so that guest code that names a guest function's host form (a call, its
address, a using-declaration, a template argument, whatever the spelling) fails to
compile at that line; the registration, the typed calls and the tests reach the host
form unmarked. guest_host_forms.tsv, for the object check, names the file that registers
each function's host form: its declaration's, or for a function only an overlay's records
name, the file that binds it (RECORD_BINDINGS of rules.py, each guest::entry<&function> it
instantiates). Files are rewritten only when their text changes, so an unchanged table
rebuilds nothing.

Fails (exit 1, one line per fault, naming the file, the line and the key of the rule it
breaks, and writing nothing) where a source breaks a rule of the table RULES: each rule
there says what it holds, names the check that enforces it and gives one refused example,
which the tests run through the generator.

The work is in three parts, one file each: reading.py reads the sources as the
compiler's first phases leave them (each pattern there says which C++ it matches),
rules.py holds the table of rules and their checks, writing.py writes the output. Each
source is read and its comments and literals blanked once, with one pass of precompiled
patterns per check, so that the run costs a few seconds however many names the table
holds.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # the build runs this from the source tree, which it keeps clean

import reading  # noqa: E402
import rules  # noqa: E402
import writing  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--out', help='the folder for calls/<owner>.h, data/<owner>.h, marked/ and guest_symbols.tsv')
    parser.add_argument('--owners', required=True, help='the owners, separated by commas')
    parser.add_argument('--scan', action='append', default=[], help='a folder whose sources the call check reads')
    parser.add_argument('--stamp', help='touched after a successful run')
    args = parser.parse_args()

    # Reading.
    root = os.path.abspath(args.root)
    owners = reading.owners_of(root, [o for o in args.owners.split(',') if o])
    sources = reading.Sources(root)
    declarations = reading.collect(root, owners, sources)
    rows, data_rows = declarations.rows, declarations.data_rows
    headers = reading.find_prototypes(owners, rows, sources)
    scanned = []
    for folder in args.scan:
        scanned += reading.sources_below(os.path.join(root, folder), skip_tests=False)
    guest_code = [sources.get(path) for path in scanned if sources.get(path).is_guest_code()]
    macros = reading.Macros(guest_code, rules.REGISTRATION_MACRO_NAMES)

    # The rules, in the order of their table.
    faults = rules.Faults()
    rules.check_readable_rows(declarations, faults)
    rules.check_rows(rows, faults)
    rules.check_prototypes(rows, faults)
    rules.scan_calls(scanned, rows, sources, faults)
    owner_paths = {path for owner in owners for path in owner.sources}
    rules.scan_guest_code(scanned, declarations, headers, sources, macros, owner_paths, faults)
    rules.check_data_rows(rows, data_rows, reading.section_ranges(root), faults)
    rules.scan_constants(scanned, rows, data_rows, sources, faults)
    if faults:
        for line in faults.lines():
            print(line, file=sys.stderr)
        return 1

    # The output.
    if args.out:
        bound = reading.bound_entries(owners, sources, macros, rules.RECORD_BINDINGS, rows)
        writing.write(args.out, owners, rows, data_rows, headers, bound)
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as f:
            f.write('')
    return 0


if __name__ == '__main__':
    sys.exit(main())
