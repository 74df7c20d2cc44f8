#pragma once
// A small bill of materials (a kit with a sub-assembly, parts and waste) and its outline as
// text, for the tests of structure trees.
#include "stock/DocumentosFixture.h"

#include "stock/ArbolEstructura.h"

#include <QStringList>

class Arboles : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Componente("KIT", "", 10, "TORN", 3, "Pieza", "", 10);
        Componente("KIT", "", 20, "RECORTE", 1, "Desperdicio", "", 20);
        Componente("KIT", "", 30, "SUB", 1, "Conjunto", "R1", 30);
        Componente("SUB", "R1", 10, "TORN", 2, "Pieza", "", 40);
        Componente("TORN", "", 10, "ACERO", 0.1);
    }

    static QStringList Items(const TArbolEstructura& a)
    {
        QStringList l;
        for (int i = 1; i <= a.Count(); ++i)
            l << QString::number(a.Nivel(i)) + ":" + a.Texto(i);
        return l;
    }
};
