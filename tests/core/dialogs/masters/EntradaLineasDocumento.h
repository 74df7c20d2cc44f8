#pragma once
// A header-and-lines window typed into as a user does, the same road for every document window:
// a header its checks refuse stays unsaved in the header with its message; Escape on a typed new
// header asks ("NO" keeps it, "SI" drops it, nothing written); a valid header is saved as the
// focus enters the lines, whose first line Escape drops without the document; a line typed then
// is saved under it.
#include "core/data/components/TXOQTable.h"
#include "core/dialogs/masters/VentanaDocumento.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/UiPrueba.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

struct TCasoEntradaLineas {
    // The header's boxes typed in the window's order (field, text); Obligatorio (the customer or
    // supplier) is the one whose absence the header's checks refuse with Rechazo.
    QList<QPair<QString, QString>> Cabecera;
    QString Obligatorio;
    QString Rechazo;
    // The line's cells typed in the grid (field, text).
    QList<QPair<QString, QString>> Linea;
    QString TablaLineas;
};

class TEntradaLineasDocumento
{
public:
    // Leer answers the first value of a query.
    TEntradaLineasDocumento(TfDocumento& Ventana, TXOQDBGrid* Rejilla, TXOQTable* Lineas, THeadlessMessageSink& Sink,
                            std::function<QVariant(const QString&)> Leer)
        : w(Ventana), rejilla(Rejilla), lineas(Lineas), sink(Sink), leer(std::move(Leer))
    {
        // The standard keys, as the program's frame gives every window.
        teclas.Instalar(&w);
    }
    ~TEntradaLineasDocumento()
    {
        w.OnKeyDown = nullptr;
        w.OnKeyPress = nullptr;
    }

    void Recorrer(const TCasoEntradaLineas& c)
    {
        ASSERT_TRUE(MostrarActiva(&w));
        const QString tabla = w.Table1->TableName(), clave = w.CampoClave;
        const int cabeceras = Contar(tabla);

        // Refused: everything but the first box typed, the lines entered.
        sink.Clear();
        w.AgregarClick();
        ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
        QString otra;
        for (const auto& [campo, texto] : c.Cabecera)
            if (campo != c.Obligatorio) {
                Teclear(campo, texto);
                otra = campo;
            }
        EntrarLineas();
        EXPECT_TRUE(Mostrado(c.Rechazo)) << Mensajes();
        EXPECT_EQ(w.Estado(), TEstadoMaestro::Insercion);
        EXPECT_FALSE(EnRejilla()) << "the header keeps the focus";
        EXPECT_EQ(Contar(tabla), cabeceras);

        // Escape on the typed header asks; "NO" keeps it, "SI" drops it.
        QWidget* caja = Caja(otra);
        caja->setFocus();
        QApplication::processEvents();
        sink.Clear();
        sink.Script({"NO"});
        Escape();
        EXPECT_TRUE(Mostrado(TfDocumento::kDescartarCabecera)) << Mensajes();
        EXPECT_EQ(w.Estado(), TEstadoMaestro::Insercion);
        sink.Script({"SI"});
        Escape();
        EXPECT_EQ(w.Estado(), TEstadoMaestro::Consulta);
        EXPECT_EQ(Contar(tabla), cabeceras);

        // An untouched new header goes without a question.
        w.AgregarClick();
        caja->setFocus();
        QApplication::processEvents();
        sink.Clear();
        Escape();
        EXPECT_EQ(w.Estado(), TEstadoMaestro::Consulta);
        EXPECT_FALSE(Mostrado(TfDocumento::kDescartarCabecera));

        // Saved as the lines are entered; Escape drops the first line, not the document.
        sink.Clear();
        w.AgregarClick();
        for (const auto& [campo, texto] : c.Cabecera)
            Teclear(campo, texto);
        EntrarLineas();
        ASSERT_EQ(w.Estado(), TEstadoMaestro::Consulta) << Mensajes();
        const QVariant numero = w.Table1->FieldByName(clave)->Value();
        EXPECT_EQ(Contar(tabla), cabeceras + 1);
        EXPECT_EQ(leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(tabla, clave, numero.toString())).toInt(), 1);
        ASSERT_EQ(lineas->State(), dsInsert) << "the first line is started";
        Escape();
        EXPECT_EQ(lineas->State(), dsBrowse);
        EXPECT_EQ(w.Estado(), TEstadoMaestro::Consulta);
        EXPECT_EQ(Contar(tabla), cabeceras + 1);
        EXPECT_FALSE(Mostrado(TfDocumento::kDescartarCabecera));

        // Back in the lines a line is typed and saved under the document.
        Caja(otra)->setFocus();
        QApplication::processEvents();
        EntrarLineas();
        ASSERT_EQ(lineas->State(), dsInsert);
        for (const auto& [campo, texto] : c.Linea)
            ASSERT_TRUE(rejilla->model()->setData(Celda(campo), texto)) << campo.toStdString();
        sink.Clear();
        QTest::mouseClick(w.pbConforme, Qt::LeftButton);
        EXPECT_EQ(leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(c.TablaLineas, clave, numero.toString()))
                      .toInt(),
                  1)
            << Mensajes();
    }

private:
    int Contar(const QString& Tabla) { return leer(QStringLiteral("SELECT COUNT(*) FROM ") + Tabla).toInt(); }
    QWidget* Caja(const QString& Campo)
    {
        auto* caja = w.findChild<QWidget*>(QStringLiteral("Edit") + Campo);
        EXPECT_NE(caja, nullptr) << Campo.toStdString();
        return caja;
    }
    // Typed into its box; the next box or the lines, as the focus moves there, write it and run
    // its exit checks.
    void Teclear(const QString& Campo, const QString& Texto)
    {
        QWidget* caja = Caja(Campo);
        if (!caja)
            return;
        caja->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(caja, Texto);
    }
    // Escape where the focus is, as the user presses it.
    void Escape()
    {
        QApplication::processEvents();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key_Escape);
    }
    void EntrarLineas()
    {
        rejilla->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    bool EnRejilla() const
    {
        QWidget* foco = QApplication::focusWidget();
        return foco && (foco == rejilla || rejilla->isAncestorOf(foco));
    }
    QModelIndex Celda(const QString& Campo) const
    {
        for (int i = 0; i < rejilla->Columns.Count(); ++i)
            if (rejilla->Columns[i]->FieldName == Campo)
                return rejilla->model()->index(rejilla->FilaVistaActual(), i);
        return {};
    }
    bool Mostrado(const QString& Texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == Texto)
                return true;
        return false;
    }
    std::string Mensajes() const
    {
        QString texto;
        for (const auto& e : sink.Shown())
            texto += e.kind + ": " + e.text + '\n';
        return texto.toStdString();
    }

    TfDocumento& w;
    TXOQDBGrid* rejilla;
    TXOQTable* lineas;
    THeadlessMessageSink& sink;
    std::function<QVariant(const QString&)> leer;
    TTeclasEstandar teclas;
};
