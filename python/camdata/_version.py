"""The version of camdata that this package belongs to (the project's
version in CMakeLists.txt; tests/python checks that they agree)."""

__version__ = "0.3.0"
