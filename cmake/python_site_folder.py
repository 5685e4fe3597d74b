"""python_site_folder.py PREFIX: the folder, relative to PREFIX, where this
interpreter looks for packages under PREFIX (its site-packages or
dist-packages there). Exits 1, printing nothing, when the interpreter
searches no such folder under PREFIX; with --fallback it then prints the
folder its install scheme names for PREFIX instead."""

import os
import site
import sys
import sysconfig


def searched(prefix):
    """The package folder of the interpreter's search path that lies under
    `prefix`, relative to it; of several, the one nearest to `prefix` (for
    /usr, lib/python3/dist-packages rather than local/lib/...)."""
    folders = list(sys.path)
    try:
        folders += site.getsitepackages()
    except AttributeError:  # a virtual environment's old site module
        pass
    found = []
    for folder in folders:
        if os.path.basename(folder) not in ("site-packages", "dist-packages"):
            continue
        folder = os.path.realpath(folder)
        if folder != prefix and os.path.commonpath([folder, prefix]) == prefix:
            found.append(os.path.relpath(folder, prefix))
    return min(found, key=lambda path: path.count(os.sep), default=None)


def scheme_folder(prefix):
    scheme = "nt" if os.name == "nt" else "posix_prefix"
    path = sysconfig.get_path("purelib", scheme, vars={"base": prefix, "platbase": prefix})
    return os.path.relpath(path, prefix)


def main(arguments):
    fallback = "--fallback" in arguments
    prefixes = [argument for argument in arguments if argument != "--fallback"]
    if len(prefixes) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    prefix = os.path.realpath(prefixes[0])
    folder = searched(prefix)
    if folder is None and fallback:
        folder = scheme_folder(prefix)
    if folder is None:
        return 1
    print(folder.replace(os.sep, "/"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
