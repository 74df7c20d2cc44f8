#pragma once
// The invoice and delivery-note query windows over real databases (SQLite and PostgreSQL): the
// sales tables of the definition file, two customers, and helpers that read the grid as shown.
#include "sales/engine/FacturacionFixture.h"

#include "core/dialogs/ConsultaVentanaVentas.h"

#include "core/data/module/RutinasRejilla.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

class ConsultaVentasTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"FPAGO", "RESPCTA", "PARAALMA", "FILTRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre) VALUES (5, 'Agente Cinco')");
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) "
                 "VALUES (2, 'Dólar', 'USD', 0.5, 2)");
        m_abreviatura = TModuloDatos::AbreviaturaMonedaBase;
        TModuloDatos::AbreviaturaMonedaBase = QStringLiteral("EUR");
    }

    void TearDown() override
    {
        if (HasFailure())
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << qPrintable(e.text);
        TModuloDatos::AbreviaturaMonedaBase = m_abreviatura;
        FacturacionTest::TearDown();
    }

    // A column of the rows shown, in the grid's order, as texts.
    static QStringList Columna(TVentanaConsultaVentas& w, const QString& campo)
    {
        QStringList v;
        for (int f = 0; f < w.FilasVisibles(); ++f)
            v << w.ValorVisible(f, campo).toString();
        return v;
    }

    // The text colour of the grid row showing the document.
    static QColor ColorDe(TVentanaConsultaVentas& w, const QString& campo, const QVariant& numero)
    {
        for (int f = 0; f < w.FilasVisibles(); ++f)
            if (w.ValorVisible(f, campo).toString() == numero.toString())
                return w.ClientDataSet1->data(w.ClientDataSet1->index(f, 0), Qt::ForegroundRole).value<QColor>();
        ADD_FAILURE() << "row not shown";
        return {};
    }

private:
    QString m_abreviatura;
};
