"""The layer check on small trees: it passes a tree that keeps its layers and refuses each planted
breach (an undeclared include, written in angle brackets or relative; a cycle; a data library
reaching a window library or Qt Widgets; core using an area; an area including another area's
window header; a header compiled by another library) with a message naming the file and the rule.
The project's own tree is checked by the ctest entry check_layers."""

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

    def test_a_header_of_a_folder_that_is_no_library_may_be_allowed(self):
        files = dict(GOOD_FILES)
        files["base/Base.h"] = '#pragma once\n#include "other/Other.h"\n'
        files["other/Other.h"] = "#pragma once\n"
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, GOOD_CMAKE, files)
            allowed = [("base/Base.h", "library", "other", "until other is a library")]
            self.assertEqual(check_layers.check(root, allowed=allowed), [])
            # Another file reaching it is still refused.
            files["data/rows/Rows.h"] = '#pragma once\n#include "other/Other.h"\n'
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, GOOD_CMAKE, files)
            self.assertEqual(check_layers.check(root, allowed=allowed),
                             ["src/data/rows/Rows.h includes other/Other.h: src/other is no library"])




# A small tree shaped like the project: platform, the data layer with its window members, the
# framework, and two areas whose data libraries are window-free.
LAYERED_CMAKE = """
tarvelo_library(platform/base DATOS LIBS Qt6::Core)
tarvelo_library(platform/ui LIBS tv_platform_base)
tarvelo_library(core/data/module DATOS LIBS tv_platform_base)
tarvelo_library(core/data/module/ventanas LIBS tv_core_data_module tv_platform_ui)
tarvelo_library(core/shell/framework LIBS tv_core_data_module_ventanas tv_platform_ui
                Qt6::Widgets)
tarvelo_library(stock DATOS LIBS tv_core_data_module)
tarvelo_library(stock/windows LIBS tv_stock tv_core_shell_framework)
tarvelo_library(sales/engine DATOS LIBS tv_stock tv_core_data_module)
tarvelo_library(sales/invoices LIBS tv_sales_engine tv_stock_windows tv_core_shell_framework)
add_executable(tarvelo app/main.cpp)
target_link_libraries(tarvelo PRIVATE tv_sales_invoices)
"""

LAYERED_FILES = {
    "platform/base/Base.h": "#pragma once\n#include <QString>\n",
    "platform/ui/Ventana.h": "#pragma once\n#include <QWidget>\n",
    "core/data/module/TModuloDatos.h": '#pragma once\n#include "platform/base/Base.h"\n',
    "core/data/module/TModuloDatos.cpp": '#include "core/data/module/TModuloDatos.h"\n',
    # Declared beside the data module, compiled with its window members.
    "core/data/module/RutinasRejilla.h": "#pragma once\n#include <QString>\n",
    "core/data/module/ventanas/RutinasRejilla.cpp":
        '#include "core/data/module/RutinasRejilla.h"\n#include "platform/ui/Ventana.h"\n',
    "core/shell/framework/TForm.h": '#pragma once\n#include "platform/ui/Ventana.h"\n',
    "core/shell/framework/TForm.cpp": '#include "core/shell/framework/TForm.h"\n'
                                      '#include <QtWidgets/QMessageBox>\n',
    "stock/TMDAlmacen.h": '#pragma once\n#include "core/data/module/TModuloDatos.h"\n',
    "stock/TMDAlmacen.cpp": '#include "stock/TMDAlmacen.h"\n#include <QSqlQuery>\n',
    "stock/windows/TfALMAMOVI.h": '#pragma once\n#include "core/shell/framework/TForm.h"\n',
    "stock/windows/TfALMAMOVI.cpp": '#include "stock/windows/TfALMAMOVI.h"\n'
                                    '#include "core/data/module/RutinasRejilla.h"\n',
    "sales/engine/TMDFacturacion.h": '#pragma once\n#include "stock/TMDAlmacen.h"\n',
    "sales/engine/TMDFacturacion.cpp": '#include "sales/engine/TMDFacturacion.h"\n',
    "sales/invoices/TfFACTHFAC.h": '#pragma once\n#include "core/shell/framework/TForm.h"\n'
                                   '#include "sales/engine/TMDFacturacion.h"\n',
    "sales/invoices/TfFACTHFAC.cpp": '#include "TfFACTHFAC.h"\n#include <QMessageBox>\n',
    # The registration file names the windows of the areas its windows open.
    "sales/invoices/RegistroFacturas.cpp": '#include "sales/invoices/TfFACTHFAC.h"\n'
                                           '#include "stock/windows/TfALMAMOVI.h"\n',
    "app/main.cpp": '#include "sales/invoices/TfFACTHFAC.h"\n',
}


class LayerRules(unittest.TestCase):
    """Each breach the check exists for, planted in a tree that otherwise keeps its layers."""

    def errors(self, cmake=LAYERED_CMAKE, files=None, changes=None, allowed=()):
        tree = dict(LAYERED_FILES if files is None else files)
        tree.update(changes or {})
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, cmake, tree)
            return check_layers.check(root, allowed=allowed)

    def assertRefused(self, errors, *texts):
        """One error holds every text (the file and the rule it breaks)."""
        self.assertTrue(any(all(t in e for t in texts) for e in errors),
                        f"no error with {texts} in {errors}")

    def test_the_layered_tree_passes(self):
        self.assertEqual(self.errors(), [])

    def test_a_header_in_angle_brackets_is_resolved(self):
        errors = self.errors(changes={
            "sales/engine/TMDFacturacion.cpp": "#include <sales/invoices/TfFACTHFAC.h>\n"})
        self.assertRefused(errors, "src/sales/engine/TMDFacturacion.cpp includes "
                           "sales/invoices/TfFACTHFAC.h", "does not declare tv_sales_invoices")
        self.assertRefused(errors, "src/sales/engine/TMDFacturacion.cpp",
                           "tv_sales_engine is a data library and tv_sales_invoices a window "
                           "library")

    def test_a_relative_include_is_resolved(self):
        errors = self.errors(changes={
            "stock/TMDAlmacen.cpp": '#include "../sales/invoices/TfFACTHFAC.h"\n'})
        self.assertRefused(errors, "src/stock/TMDAlmacen.cpp includes ../sales/invoices/"
                           "TfFACTHFAC.h (src/sales/invoices/TfFACTHFAC.h)",
                           "does not declare tv_sales_invoices")
        self.assertRefused(errors, "src/stock/TMDAlmacen.cpp", "tv_stock is a data library")

    def test_a_data_library_declaring_a_window_library_fails(self):
        cmake = LAYERED_CMAKE.replace("tarvelo_library(stock DATOS LIBS tv_core_data_module)",
                                      "tarvelo_library(stock DATOS LIBS tv_core_data_module "
                                      "tv_core_shell_framework)")
        errors = self.errors(cmake)
        self.assertIn("tv_stock is a data library and declares the window library "
                      "tv_core_shell_framework", errors)
        self.assertIn("tv_stock is a data library and reaches through tv_core_shell_framework "
                      "Qt6::Widgets", errors)
        # A data library above it reaches the windows through it.
        self.assertIn("tv_sales_engine is a data library and reaches through what it declares "
                      "the window library tv_core_shell_framework", errors)

    def test_a_data_library_linking_qt_widgets_fails(self):
        cmake = LAYERED_CMAKE.replace("tarvelo_library(stock DATOS LIBS tv_core_data_module)",
                                      "tarvelo_library(stock DATOS LIBS tv_core_data_module)\n"
                                      "target_link_libraries(tv_stock PRIVATE Qt6::Widgets)")
        self.assertIn("tv_stock is a data library and links Qt6::Widgets", self.errors(cmake))

    def test_core_declaring_an_area_fails(self):
        cmake = LAYERED_CMAKE.replace("tv_platform_ui\n                Qt6::Widgets",
                                      "tv_platform_ui tv_stock Qt6::Widgets")
        errors = self.errors(cmake, changes={
            "core/shell/framework/TForm.cpp": '#include "stock/TMDAlmacen.h"\n'})
        self.assertIn("tv_core_shell_framework declares tv_stock: framework and dialogs "
                      "(core/shell/framework) may not use areas (stock) above it", errors)
        self.assertRefused(errors, "src/core/shell/framework/TForm.cpp includes "
                           "stock/TMDAlmacen.h", "may not use areas (stock) above it")

    def test_an_area_including_another_areas_window_header_fails(self):
        errors = self.errors(changes={
            "sales/invoices/TfFACTHFAC.cpp": '#include "stock/windows/TfALMAMOVI.h"\n'})
        self.assertEqual(errors, [
            "src/sales/invoices/TfFACTHFAC.cpp includes stock/windows/TfALMAMOVI.h: a window "
            "header of the area stock is included only by the registration file "
            "(Registro*.cpp) of another area"])

    def test_another_areas_data_header_is_no_window_header(self):
        self.assertEqual(self.errors(changes={
            "sales/invoices/TfFACTHFAC.cpp": '#include "stock/TMDAlmacen.h"\n'}), [])

    def test_a_header_belongs_to_the_library_that_compiles_its_code(self):
        errors = self.errors(changes={
            "stock/TMDAlmacen.cpp": '#include "core/data/module/RutinasRejilla.h"\n'})
        self.assertRefused(errors, "src/stock/TMDAlmacen.cpp includes "
                           "core/data/module/RutinasRejilla.h, whose code "
                           "tv_core_data_module_ventanas compiles",
                           "does not declare tv_core_data_module_ventanas")
        self.assertRefused(errors, "src/stock/TMDAlmacen.cpp", "tv_stock is a data library and "
                           "tv_core_data_module_ventanas a window library")

    def test_qt_widgets_included_in_a_data_library_fails(self):
        for header in ("QtWidgets/QMessageBox", "QMessageBox", "QWidget", "qlineedit.h"):
            with self.subTest(header=header):
                errors = self.errors(changes={
                    "stock/TMDAlmacen.cpp": f"#include <{header}>\n"})
                self.assertEqual(errors, [
                    f"src/stock/TMDAlmacen.cpp includes {header}: tv_stock is a data library "
                    f"and {header} is a header of Qt Widgets"])

    def test_the_headers_qt_widgets_forwards_to_qt_gui_are_allowed(self):
        self.assertEqual(self.errors(changes={
            "stock/TMDAlmacen.cpp": "#include <QAction>\n#include <qshortcut.h>\n"}), [])

    def test_an_undeclared_include_fails(self):
        errors = self.errors(changes={
            "stock/TMDAlmacen.cpp": '#include "sales/engine/TMDFacturacion.h"\n'})
        self.assertIn("src/stock/TMDAlmacen.cpp includes sales/engine/TMDFacturacion.h, but "
                      "tv_stock does not declare tv_sales_engine", errors)
        self.assertIn("cycle of includes: sales/engine -> stock -> sales/engine", errors)

    def test_a_cycle_of_declared_libraries_fails(self):
        cmake = LAYERED_CMAKE.replace("tarvelo_library(stock DATOS LIBS tv_core_data_module)",
                                      "tarvelo_library(stock DATOS LIBS tv_core_data_module "
                                      "tv_sales_engine)")
        self.assertIn("cycle of declared libraries: sales/engine -> stock -> sales/engine",
                      self.errors(cmake))

    def test_an_allowed_breach_passes_and_a_stale_allowance_is_reported(self):
        changes = {"sales/invoices/TfFACTHFAC.cpp": '#include "stock/windows/TfALMAMOVI.h"\n'}
        allowed = [("sales/invoices", "area", "stock/windows", "until the window moves")]
        self.assertEqual(self.errors(changes=changes, allowed=allowed), [])
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, LAYERED_CMAKE, LAYERED_FILES)
            checker = check_layers.Checker(root, allowed=allowed)
            self.assertEqual(checker.run(), [])
            self.assertEqual(checker.unused_allowances(), allowed)


# The same tree with its areas declared in their own folders, as tarvelo_area() does.
AREA_CMAKE = """
tarvelo_library(platform/base DATOS LIBS Qt6::Core)
tarvelo_library(platform/ui LIBS tv_platform_base)
tarvelo_library(core/data/module DATOS LIBS tv_platform_base)
tarvelo_library(core/data/module/ventanas LIBS tv_core_data_module tv_platform_ui)
tarvelo_library(core/shell/framework LIBS tv_core_data_module_ventanas tv_platform_ui
                Qt6::Widgets)
set(TARVELO_AREAS stock sales)
foreach(area IN LISTS TARVELO_AREAS)
  add_subdirectory(${area})
endforeach()
tarvelo_areas_target(tv_app_areas app/AreasRegistradas.h)
add_executable(tarvelo app/main.cpp)
target_link_libraries(tarvelo PRIVATE tv_app_areas tv_core_shell_framework)
"""

STOCK_AREA = """
tarvelo_area(stock
  DATA stock LIBS tv_core_data_module
  # its windows
  WINDOWS stock/windows LIBS tv_stock tv_core_shell_framework
  TEST stock DATOS LIBS tv_stock
  TABLES tablas.txt)
"""

SALES_AREA = """
tarvelo_area(sales
  USES stock
  DATA sales/engine LIBS tv_stock tv_core_data_module
  WINDOWS sales/invoices PCH_PROPIO LIBS tv_sales_engine tv_stock_windows tv_core_shell_framework
  TEST sales/invoices SHARDS 2 LIBS tv_sales_invoices
  REGISTRATION sales/invoices/RegistroFacturas.h RegistrarFacturas)
"""


class AreaDeclarations(unittest.TestCase):
    """The areas declared by tarvelo_area in their own folders are read as the libraries are."""

    def errors(self, sales=SALES_AREA, changes=None):
        files = dict(LAYERED_FILES, **{"stock/CMakeLists.txt": STOCK_AREA,
                                       "sales/CMakeLists.txt": sales})
        files.update(changes or {})
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, AREA_CMAKE, files)
            return check_layers.check(root)

    def test_the_tree_of_areas_passes(self):
        # The program reaches every area without naming its libraries.
        self.assertEqual(self.errors(), [])

    def test_an_areas_data_library_is_a_data_library(self):
        errors = self.errors(changes={"sales/engine/TMDFacturacion.cpp": "#include <QWidget>\n"})
        self.assertEqual(errors, ["src/sales/engine/TMDFacturacion.cpp includes QWidget: "
                                  "tv_sales_engine is a data library and QWidget is a header of "
                                  "Qt Widgets"])

    def test_an_area_reaching_an_area_it_does_not_use_fails(self):
        errors = self.errors(sales=SALES_AREA.replace("USES stock", ""))
        self.assertIn("tv_sales_engine declares tv_stock: the area sales uses the area stock "
                      "without naming it in USES of its tarvelo_area", errors)
        self.assertIn("src/sales/engine/TMDFacturacion.h includes stock/TMDAlmacen.h: the area "
                      "sales uses the area stock without naming it in USES of its tarvelo_area",
                      errors)


if __name__ == "__main__":
    unittest.main()
