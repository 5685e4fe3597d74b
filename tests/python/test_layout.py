"""Run from the repository's root, `import camdata` finds nothing of the
tree's own there: no folder or file at the root shadows the package, so an
installed package is imported (or none is found), and PYTHONPATH=python
imports the tree's package."""

import os
import subprocess
import sys

from conftest import REPOSITORY

REPORT = "import camdata, os; print(os.path.realpath(camdata.__file__)); camdata.model_ids()"


def run_at_root(environment):
    env = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    env.update(PYTHONDONTWRITEBYTECODE="1", **environment)
    return subprocess.run([sys.executable, "-c", REPORT], cwd=REPOSITORY, env=env,
                          capture_output=True, text=True, check=False)


def test_the_root_does_not_shadow_the_package():
    assert not any((REPOSITORY / name).exists()
                   for name in ("camdata", "camdata.py", "camdata.pth"))
    done = run_at_root({})
    if done.returncode != 0:
        assert "ModuleNotFoundError: No module named 'camdata'" in done.stderr, done.stderr
    else:  # an installed package, outside the tree
        assert not done.stdout.startswith(str(REPOSITORY) + os.sep), done.stdout


def test_the_trees_package_runs_from_the_root():
    done = run_at_root({"PYTHONPATH": "python"})
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == str(REPOSITORY / "python" / "camdata" / "__init__.py")
