"""The Python examples of the READMEs run as they stand, from the
repository's root."""

import re

import pytest

from conftest import REPOSITORY


def section_text(text, title):
    """The text under the heading TITLE, of any level, up to the next heading
    of the same level or a higher one."""
    heading = re.search(rf"^(#+) {re.escape(title)}\n", text, re.MULTILINE)
    assert heading, f"no section {title!r}"
    rest = text[heading.end():]
    end = re.search(rf"^#{{1,{len(heading.group(1))}}} ", rest, re.MULTILINE)
    return rest[: end.start()] if end else rest


def python_examples(path, section=None):
    text = path.read_text()
    if section is not None:
        text = section_text(text, section)
    return re.findall(r"^```python\n(.*?)^```$", text, re.MULTILINE | re.DOTALL)


@pytest.mark.parametrize("path, section", [("python/README.md", None), ("README.md", "Python")])
def test_the_example_runs(path, section, capsys, monkeypatch):
    monkeypatch.chdir(REPOSITORY)  # the examples' paths are the repository's
    examples = python_examples(REPOSITORY / path, section)
    assert examples, f"{path} has no Python example"
    for example in examples:
        exec(compile(example, path, "exec"), {})
    assert "Model K10" in capsys.readouterr().out
