#!/usr/bin/env python3
"""The include check: every include runs down the layers and the guest subsystems' order.

The layers are those of cmake/VeltLayers.cmake (a folder each, with the layers it stands
on); the guest subsystems (guest/<subsystem>/) are ordered from the bottom up, below them
the shared data layer (guest/game_data, headers `game_data/...`) and below that the
toolkit (guest/common, headers `guest/...`). A file may include

- in a guest subsystem: the toolkit, the data layer, the generated data names
  (`data/...`), its own subsystem's headers and those of subsystems below it in the
  order, and the generated typed calls (`calls/<owner>.h`) of its own subsystem, of those
  below it and of the runtime start; the typed calls of a subsystem above it (which bring
  that subsystem's headers) only in its own sources (`src/`) and only where it names that
  subsystem among the ones it calls (GUEST_CALLS of cmake/VeltTargets.cmake): an upward
  call is made in the caller's code, and a public header that brought it would carry it
  into every file that includes the header;
- in the data layer: the toolkit, the data layer and the data layer's own data names
  (`data/game_data.h`);
- in the toolkit: the toolkit and the generated data names (`data/...`: addresses alone,
  which the section binder reads the cartridge's catalogues at);
- in a layer outside guest/: a guest header (toolkit, data layer, calls, data names or
  a subsystem's) only
  when the layer stands on the guest code.

Headers of other owners (`zuvududezi/...`, `gbi/...`) are not judged here: a target
includes only the headers of the targets it links, and the links are checked at
configure time. Tests (files under a `tests/` folder) are programs on top and are not
checked, as programs are not for links; their test aids (a subsystem's
`tests/include/<subsystem>_testing/` and the toolkit's `guest/common/testing/`) are
libraries and are checked as the code they stand beside (a subsystem's test aid as its
subsystem, with the test aids of its own subsystem and those below it; the toolkit's as
the toolkit, with its own), and no guest code but tests and test aids includes a test aid
(the road, above the guest code, lays out its cartridge with them).

Every include that breaks the order is printed with the including file, the included
header and both layers or subsystems, and the check fails. An exception (`file:header`)
(a pattern may stand for the name of a file or a header) lets the includes it matches
through; an exception that matches no include fails the check too, so that the list
shrinks as the includes go.

A build of some components (VELT_COMPONENTS) checks the files of those components alone
(the files under their folders), and judges only the exceptions of those files: the
others are neither built nor given what they would be checked with (the subsystems each
guest subsystem calls come from the guest libraries the build configures).
"""

import argparse
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_SUFFIXES = ('.h', '.hpp', '.hh', '.inc', '.cpp', '.cc', '.c')
SKIPPED_FOLDERS = {'.git', 'build'}
TESTS = 'tests'
TEST_AIDS = ('tests/include', 'testing')  # the test-aid folders inside a layer or subsystem
RUNTIME_START = 'vivezuzor'  # the owner of the runtime's natives, below every guest subsystem

TOOLKIT = 'guest/common'
DATA_LAYER = 'guest/game_data'
GUEST = 'guest'
CALLS = 'calls'
DATA_NAMES = 'data'


class Layers:
    """The layer table: each layer folder and everything it stands on."""

    def __init__(self, rows):
        self.direct = {}
        for row in rows:
            layer, _, lower = row.partition('=')
            self.direct[layer] = [x for x in lower.split(',') if x]
        self.below = {}
        for layer in self.direct:
            seen, pending = set(), list(self.direct[layer])
            while pending:
                lower = pending.pop()
                if lower not in seen:
                    seen.add(lower)
                    pending.extend(self.direct.get(lower, []))
            self.below[layer] = seen

    def of_folder(self, folder):
        """The deepest layer folder holding `folder` ("." when none does)."""
        found = '.'
        for layer in self.direct:
            if layer != '.' and (folder + '/').startswith(layer + '/') and len(layer) > len(found):
                found = layer
        return found

    def stands_on(self, layer, lower):
        return layer == lower or lower in self.below.get(layer, set())


def guest_prefixes(root):
    """Each include prefix of a guest subsystem (its `include/<prefix>` and test aids'
    `tests/include/<prefix>` folders) and the subsystem that owns it; and the prefixes of
    the test aids alone."""
    owners, aids = {}, set()
    guest = os.path.join(root, 'guest')
    if not os.path.isdir(guest):
        return owners
    for subsystem in sorted(os.listdir(guest)):
        if subsystem in ('common', 'game_data'):
            continue
        for part in ('include', os.path.join('tests', 'include')):
            folder = os.path.join(guest, subsystem, part)
            if os.path.isdir(folder):
                for prefix in os.listdir(folder):
                    if os.path.isdir(os.path.join(folder, prefix)):
                        owners[prefix] = subsystem
                        if part != 'include':
                            aids.add(prefix)
    return owners, aids


def test_aid_headers(root):
    """The include paths of the toolkit's test aids (`guest/testing/...`)."""
    folder = os.path.join(root, TOOLKIT, 'testing', 'include')
    headers = set()
    for directory, _, files in os.walk(folder):
        for name in files:
            headers.add(os.path.relpath(os.path.join(directory, name), folder).replace(os.sep, '/'))
    return headers


def kind_of(path):
    """'test' for a test program's file, 'aid' for a test aid's, None for code."""
    parts = path.split('/')
    for i, part in enumerate(parts[:-1]):
        if part == TESTS:
            return 'aid' if parts[i + 1:i + 2] == ['include'] else 'test'
        if part == 'testing' and i >= 1 and parts[0] == GUEST:
            return 'aid'
    return None


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS and not d.startswith('build'))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, '/')


def ordinal(n):
    suffix = 'th' if 10 <= n % 100 <= 20 else {1: 'st', 2: 'nd', 3: 'rd'}.get(n % 10, 'th')
    return f'{n}{suffix}'


def in_components(path, components):
    """Whether `path` (or a file pattern) lies in one of the component folders; None is all."""
    return components is None or any(path.startswith(component + '/') for component in components)


def check(root, layer_rows, order, exceptions, calls=None, components=None):
    """Returns the problems of the tree under `root`, one text each. `calls` gives, for each
    guest subsystem, the subsystems above it it calls (GUEST_CALLS); `components` the
    folders whose files are checked (None: every file)."""
    layers = Layers(layer_rows)
    owners, aids = guest_prefixes(root)
    toolkit_aids = test_aid_headers(root)
    calls = {subsystem: set(callees) for subsystem, callees in (calls or {}).items()}
    position = {subsystem: i for i, subsystem in enumerate(order)}
    problems = []
    for subsystem in sorted(set(owners.values())):
        if subsystem not in position:
            problems.append(f'the guest subsystem {subsystem} is not in the order of the guest subsystems '
                            '(cmake/VeltLayers.cmake)')
    for subsystem in order:
        if subsystem not in set(owners.values()):
            problems.append(f'the order of the guest subsystems names {subsystem}, which is no guest subsystem')
    unused = {e for e in exceptions if in_components(e.partition(':')[0], components)}

    def subsystem_text(subsystem):
        if subsystem in position:
            return f'subsystem {subsystem}, {ordinal(position[subsystem] + 1)} in the order'
        return f'subsystem {subsystem}'

    for path in source_files(root):
        kind = kind_of(path)
        if kind == 'test' or not in_components(path, components):
            continue
        folder = os.path.dirname(path)
        layer = layers.of_folder(folder)
        in_guest = layer == GUEST or layer.startswith(GUEST + '/')
        try:
            with open(os.path.join(root, path), encoding='utf-8', errors='replace') as stream:
                text = stream.read()
        except OSError as error:
            problems.append(f'{path}: cannot be read ({error.strerror})')
            continue
        own = path.split('/')[1] if layer == GUEST and path.count('/') >= 2 else None
        for header in INCLUDE.findall(text):
            prefix = header.split('/')[0] if '/' in header else None
            is_aid = prefix in aids or header in toolkit_aids
            called = header[len(CALLS) + 1:-len('.h')] if prefix == CALLS and header.endswith('.h') else None
            if is_aid and kind is None and in_guest:
                matching = [e for e in exceptions if fnmatch.fnmatchcase(f'{path}:{header}', e)]
                if matching:
                    unused.difference_update(matching)
                else:
                    problems.append(f'{path} includes {header}, a test aid, which only tests and test aids include')
                continue
            if prefix == 'guest':
                target, target_text = TOOLKIT, f'layer {TOOLKIT}'
            elif prefix == 'game_data':
                target, target_text = DATA_LAYER, f'layer {DATA_LAYER}'
            elif header == f'{DATA_NAMES}/game_data.h':
                target, target_text = DATA_NAMES, 'the data layer\'s own data names'
            elif prefix == CALLS and in_guest and own is not None and called is not None:
                target, target_text = CALLS, (f'the typed calls of {subsystem_text(called)}'
                                              if called in position else 'the generated guest calls and data names')
            elif prefix in (CALLS, DATA_NAMES):
                target, target_text = CALLS, 'the generated guest calls and data names'
            elif prefix in owners:
                target, target_text = owners[prefix], subsystem_text(owners[prefix])
            else:
                continue
            if in_guest:
                reason = 'which is not below it'
                if layer == TOOLKIT:
                    allowed = target == TOOLKIT or prefix == DATA_NAMES
                    where = f'layer {TOOLKIT}'
                elif layer == DATA_LAYER:
                    allowed = target in (TOOLKIT, DATA_LAYER, DATA_NAMES)
                    where = f'layer {DATA_LAYER}'
                elif own is None:
                    allowed = True
                    where = f'layer {layer}'
                else:
                    where = subsystem_text(own)
                    if kind == 'aid':
                        where += ', a test aid'
                    reason = 'which is not below it'
                    if target == CALLS and called is not None:
                        if called == own or called == RUNTIME_START or (
                                own in position and called in position and position[called] < position[own]):
                            allowed = True
                        elif called not in position:
                            allowed, reason = False, 'which names no guest subsystem'
                        elif own not in position:
                            allowed = False
                        elif called not in calls.get(own, set()):
                            allowed, reason = False, 'which is above it and not among the subsystems it calls (GUEST_CALLS)'
                        elif '/src/' not in f'/{path}':
                            allowed, reason = False, ('which is above it: only its own sources (src/) make the upward '
                                                      'calls, a header would carry them into every file that includes it')
                        else:
                            allowed = True
                    elif target in (TOOLKIT, DATA_LAYER, CALLS, DATA_NAMES) or target == own:
                        allowed = True
                    else:
                        allowed = own in position and target in position and position[target] < position[own]
            else:
                where = f'layer {layer}'
                allowed = layers.stands_on(layer, GUEST)
                reason = 'a guest header, which no layer below the guest code includes'
            if allowed:
                continue
            matching = [e for e in exceptions if fnmatch.fnmatchcase(f'{path}:{header}', e)]
            if matching:
                unused.difference_update(matching)
                continue
            problems.append(f'{path} ({where}) includes {header} ({target_text}), {reason}')
    for key in sorted(unused):
        problems.append(f'the exception {key} lets through no include that breaks the order: remove it')
    return problems


def split_list(text, separator):
    return [item.strip() for item in text.split(separator) if item.strip()]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--layers', required=True, help='the layer rows, <layer>=<lower>,..., separated by ";"')
    parser.add_argument('--guest-order', required=True, help='the guest subsystems from the bottom up, by ","')
    parser.add_argument('--exceptions', default='', help='<file>:<header> items let through, by ";"')
    parser.add_argument('--guest-calls', default='',
                        help='<subsystem>=<subsystem>,... the subsystems above each one that it calls, by ";"')
    parser.add_argument('--components',
                        help='the folders of the components the build configures, by "," (default: every file)')
    parser.add_argument('--stamp', help='touched when the check passes')
    args = parser.parse_args(argv)
    calls = {}
    for row in split_list(args.guest_calls, ';'):
        subsystem, _, callees = row.partition('=')
        calls[subsystem.strip()] = split_list(callees, ',')
    components = None if args.components is None else split_list(args.components, ',')
    problems = check(args.root, split_list(args.layers, ';'), split_list(args.guest_order, ','),
                     split_list(args.exceptions, ';'), calls, components)
    if problems:
        print('Includes run only downward, in the layers and the order of the guest subsystems of '
              'cmake/VeltLayers.cmake:', file=sys.stderr)
        for problem in problems:
            print(f'  {problem}', file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as stream:
            stream.write('')
    return 0


if __name__ == '__main__':
    sys.exit(main())
