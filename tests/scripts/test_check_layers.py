"""The layer check on small trees: it passes a tree that keeps its layers and fails one with a
planted cycle or an undeclared include."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_layers  # noqa: E402


def make_tree(root, cmake, files):
    os.makedirs(os.path.join(root, "src"))
    with open(os.path.join(root, "src", "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write(cmake)
    for path, text in files.items():
        full = os.path.join(root, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


GOOD_CMAKE = """
# the bottom library
tarvelo_library(base LIBS Qt6::Core)
tarvelo_library(data/rows LIBS tv_base)
tarvelo_library(data/module LIBS tv_data_rows)
add_executable(tarvelo app/main.cpp)
target_link_libraries(tarvelo PRIVATE tv_data_module)
"""

GOOD_FILES = {
    "base/Base.h": "#pragma once\n#include <QString>\n",
    "data/rows/Rows.cpp": '#include "data/rows/Rows.h"\n#include "base/Base.h"\n',
    "data/rows/Rows.h": "#pragma once\n",
    # base is reached through data/rows, which the module declares.
    "data/module/Module.cpp": '#include "data/rows/Rows.h"\n#include "base/Base.h"\n',
    "app/main.cpp": '#include "data/module/Module.h"\n',
}


class CheckLayers(unittest.TestCase):
    def errors(self, cmake, files):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, cmake, files)
            return check_layers.check(root)

    def test_a_tree_that_keeps_its_layers_passes(self):
        self.assertEqual(self.errors(GOOD_CMAKE, GOOD_FILES), [])

    def test_a_planted_cycle_fails(self):
        cmake = GOOD_CMAKE.replace("tarvelo_library(base LIBS Qt6::Core)",
                                   "tarvelo_library(base LIBS Qt6::Core tv_data_module)")
        files = dict(GOOD_FILES)
        files["base/Base.cpp"] = '#include "data/module/Module.h"\n'
        errors = self.errors(cmake, files)
        self.assertIn("cycle of declared libraries: data/module -> data/rows -> base -> data/module",
                      errors)
        self.assertTrue(any(e.startswith("cycle of includes:") for e in errors), errors)

    def test_an_include_cycle_without_declared_libraries_fails(self):
        files = dict(GOOD_FILES)
        files["base/Base.cpp"] = '#include "data/rows/Rows.h"\n'
        errors = self.errors(GOOD_CMAKE, files)
        self.assertIn("src/base/Base.cpp includes data/rows/Rows.h, but tv_base does not declare "
                      "tv_data_rows", errors)
        self.assertIn("cycle of includes: base -> data/rows -> base", errors)

    def test_an_undeclared_include_fails(self):
        files = dict(GOOD_FILES)
        files["data/rows/Rows.h"] = '#pragma once\n#include "data/module/Module.h"\n'
        files["base/Base.h"] = '#pragma once\n#include "other/Other.h"\n'
        files["other/Other.h"] = "#pragma once\n"
        errors = self.errors(GOOD_CMAKE, files)
        self.assertIn("src/data/rows/Rows.h includes data/module/Module.h, but tv_data_rows does "
                      "not declare tv_data_module", errors)
        self.assertIn("src/base/Base.h includes other/Other.h: src/other is no library", errors)


if __name__ == "__main__":
    unittest.main()
