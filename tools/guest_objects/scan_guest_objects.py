#!/usr/bin/env python3
"""Reads the objects of one guest library for the object check (check_guest_objects.py).

Writes OUT, a record of each object (summary.py): the source files it was compiled from,
the registered entries it defines, the symbols it relocates against, and, for guest code,
what its preprocessed source holds that the object cannot show (preprocessed.py), where a
unit of several files must open with the marks of its owner's functions. An object unchanged since the last run (its time of change
and size) keeps its record from OUT, so that a build after one touched source reads again
only the objects that were compiled again.

  scan_guest_objects.py --role guest|runtime --owner NAME --objects LIST --commands compile_commands.json
                        --root SRC --out OUT

LIST holds one object a line. Exits 1 with the fault where an object or its compile cannot
be read (an object of another format, or of a link-time build that holds no code),
naming it, and writes nothing.
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # the build runs this from the source tree, which it keeps clean

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'guest_calls'))
import elf  # noqa: E402
import preprocessed  # noqa: E402
import summary  # noqa: E402
import units  # noqa: E402
from rules import HOST_FORM_PLACES  # noqa: E402

# The code the records are read with: records older than any of it are read again.
READING = [os.path.join(HERE, f) for f in ('scan_guest_objects.py', 'summary.py', 'elf.py', 'preprocessed.py',
                                           'units.py')] + \
    [os.path.join(os.path.dirname(HERE), 'guest_calls', f) for f in ('rules.py', 'reading.py')]


def previous_records(path, settings):
    """The records of the last run, by object: none where there is no readable one, where it
    was read with other settings, or where the code that reads them changed since."""
    try:
        if os.path.getmtime(path) <= max(os.path.getmtime(f) for f in READING):
            return {}
        with open(path, encoding='utf-8') as f:
            previous = json.load(f)
        if previous.get('settings') != settings:
            return {}
        return {r['path']: r for r in previous['objects']}
    except (OSError, ValueError, KeyError, TypeError):
        return {}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--role', required=True, choices=('guest', 'runtime'),
                        help='guest: guest code, held to the rule; runtime: the natives, which only register')
    parser.add_argument('--owner', required=True, help='the owner whose functions the library defines')
    parser.add_argument('--objects', required=True, help='the list of the library\'s objects')
    parser.add_argument('--commands', required=True, help='the build\'s compile_commands.json')
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--out', required=True, help='the records written')
    args = parser.parse_args()
    places = {os.path.join(os.path.abspath(args.root), path) for path in HOST_FORM_PLACES}

    def exempt(file):
        """The one place of guest code that calls a native's body by its host form."""
        return os.path.abspath(file) in places
    try:
        with open(args.objects, encoding='utf-8') as f:
            objects = [os.path.normpath(line.strip()) for line in f if line.strip()]
        settings = {'role': args.role, 'root': os.path.abspath(args.root)}
        previous = previous_records(args.out, settings)
        commands = None
        records = []
        for path in objects:
            record = previous.get(path)
            if record is not None and record.get('stamp') == summary.stamp_of(path):
                records.append(record)
                continue
            commands = commands or units.CompileCommands(args.commands)
            unit = commands.unit_of(path)
            findings = []
            if args.role == 'guest':
                unit.check_opening(args.owner)
                findings = preprocessed.findings_in(unit.preprocess(), args.root, exempt)
            records.append(summary.summarize(path, unit.files, findings).record())
    except (elf.ElfError, units.UnitError, OSError) as error:
        print(f'error: {error}', file=sys.stderr)
        return 1
    temporary = args.out + '.tmp'
    with open(temporary, 'w', encoding='utf-8') as f:
        json.dump({'role': args.role, 'owner': args.owner, 'settings': settings, 'objects': records}, f)
    os.replace(temporary, args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
