#pragma once
// A listing window's "&Listar" printed to a PDF, and the PDF's text as pdftotext lays it out;
// any notice shown meanwhile fails the test.
#include "core/dialogs/TfListadoSeleccion.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Controles.h"
#include "support/HerramientasExternas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QString ListarSeleccionPDF(TfListadoSeleccion& w, THeadlessMessageSink& sink)
{
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("listado.pdf");
    w.VisualizacionPrevia->setChecked(false);
    w.ImpresoraIncondicional = "PDF:" + pdf;
    sink.Clear();
    w.pbListarClick();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.text);
    EXPECT_TRUE(QFile::exists(pdf));
    return QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
}
