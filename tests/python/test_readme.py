"""The Python examples of the READMEs run as they stand, from the
repository's root."""

import re

import pytest

from conftest import REPOSITORY


def python_examples(path, section=None):
    text = path.read_text()
    if section is not None:
        text = text.split(f"\n## {section}\n", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"^```python\n(.*?)^```$", text, re.MULTILINE | re.DOTALL)


@pytest.mark.parametrize("path, section", [("python/README.md", None), ("README.md", "Python")])
def test_the_example_runs(path, section, capsys, monkeypatch):
    monkeypatch.chdir(REPOSITORY)  # the examples' paths are the repository's
    examples = python_examples(REPOSITORY / path, section)
    assert examples, f"{path} has no Python example"
    for example in examples:
        exec(compile(example, path, "exec"), {})
    assert "Model K10" in capsys.readouterr().out
