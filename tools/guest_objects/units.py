"""How an object of guest code was compiled, from the build's compile_commands.json: its
source (a source file, or a unit that includes several, a batch of a guest library's
files), the files of a unit in order, and the compiler's command, which the check runs
again to preprocess the source or to compile the leading files of a unit."""

import json
import os
import shlex
import subprocess

# The arguments of a compile that name its output and its dependency file, with the value
# each takes, and those that stand alone.
WITH_VALUE = ('-o', '-MT', '-MF', '-MQ')
ALONE = ('-c', '-MD', '-MMD')


class UnitError(Exception):
    pass


def is_file_include(line):
    """A unit's line that includes one of its files (CMake writes each by its absolute path)."""
    return line.startswith('#include "/') and line.endswith('"')


class Unit:
    """One object's compile: its directory, source, arguments and files."""

    def __init__(self, entry):
        self.directory = entry['directory']
        self.source = os.path.normpath(os.path.join(self.directory, entry['file']))
        self.arguments = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
        self.lines = []
        self.files = [self.source]
        if os.path.basename(self.source).startswith('unity_'):
            with open(self.source, encoding='utf-8') as f:
                self.lines = f.read().splitlines()
            self.files = [line[len('#include "'):-1] for line in self.lines if is_file_include(line)] or self.files

    def check_opening(self, owner):
        """A unit of several files of guest code opens with the marks of its owner's
        functions (unit/<owner>.h), on which the check of the unit stands."""
        opening = f'#include "unit/{owner}.h"'
        first = next((i for i, line in enumerate(self.lines) if is_file_include(line)), None)
        if first is not None and opening not in self.lines[:first]:
            raise UnitError(f'{self.source}: the unit does not open with the marks of {owner} ({opening})')

    def _arguments(self):
        """The compile's arguments without its input, output and dependency file."""
        kept, skip = [], False
        for argument in self.arguments:
            if skip:
                skip = False
            elif argument in WITH_VALUE:
                skip = True
            elif argument not in ALONE and os.path.normpath(os.path.join(self.directory, argument)) != self.source:
                kept.append(argument)
        return kept

    def preprocess(self):
        """The unit as the preprocessor gives it to the compiler."""
        try:
            result = subprocess.run(self._arguments() + ['-E', self.source], cwd=self.directory, capture_output=True,
                                    text=True, errors='replace')
        except OSError as error:
            raise UnitError(f'{self.source}: the preprocessor failed: {error}') from None
        if result.returncode != 0:
            raise UnitError(f'{self.source}: the preprocessor failed: {result.stderr.strip()[:2000]}')
        return result.stdout

    def compile_leading(self, count, folder):
        """Compiles the unit's first `count` files as the unit compiles them (the lines
        between them included) into `folder`; returns the object, or None where it does
        not compile."""
        text, seen = [], 0
        for line in self.lines:
            if is_file_include(line):
                if seen == count:
                    break
                seen += 1
            text.append(line)
        source = os.path.join(folder, f'leading_{count}.cxx')
        output = source + '.o'
        with open(source, 'w', encoding='utf-8') as f:
            f.write('\n'.join(text) + '\n')
        try:
            result = subprocess.run(self._arguments() + ['-c', source, '-o', output], cwd=self.directory,
                                    capture_output=True)
        except OSError:
            return None
        return output if result.returncode == 0 else None


class CompileCommands:
    """The build's compile_commands.json, by object."""

    def __init__(self, path):
        try:
            with open(path, encoding='utf-8') as f:
                self.entries = json.load(f)
        except (OSError, ValueError) as error:
            raise UnitError(f'{path}: cannot be read ({error})') from None
        self.by_file = {os.path.normpath(os.path.join(e['directory'], e['file'])): e for e in self.entries}

    def unit_of(self, obj):
        """The compile of an object: a unit's object is its source's name and `.o` beside it;
        any other is found by its output argument."""
        obj = os.path.normpath(obj)
        entry = self.by_file.get(obj[:-len('.o')]) if obj.endswith('.o') else None
        if entry is None:
            name = os.path.basename(obj)
            for candidate in self.entries:
                text = candidate.get('command') or ' '.join(candidate.get('arguments', []))
                if name not in text:
                    continue
                arguments = candidate['arguments'] if 'arguments' in candidate else shlex.split(candidate['command'])
                if '-o' in arguments and os.path.normpath(os.path.join(
                        candidate['directory'], arguments[arguments.index('-o') + 1])) == obj:
                    entry = candidate
                    break
        if entry is None:
            raise UnitError(f'{obj}: no compile of it in the compile commands')
        return Unit(entry)
