"""The package's version is the project's (pyproject.toml takes the wheel's
version from it)."""

import os

import camdata
from camdata import _version


def test_the_package_says_the_projects_version():
    assert _version.__version__ == os.environ["CAMDATA_PROJECT_VERSION"]
    assert camdata.__version__ == _version.__version__  # the header's numbers
