/*
 * Prepares the tables, currencies and general parameters that the specification tests share, and
 * gives them helpers to add customers and groups, change a parameter and read figures. SetUp
 * publishes the fixture's module through the global ModuloDatos and TearDown withdraws it. Derived
 * fixtures call this SetUp first and then add their own rows.
 */
#pragma once
// The stock module with what the price, tax, unit and code services read: customers, their
// analysis groups and specifications, the general parameters with their rate tables, and the
// tables of other areas (suppliers, production) the services read.
#include "AlmacenFixture.h"

#include "core/data/module/TModuloDatos.h"

class EspecificacionesTest : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        for (const char* t : {"CLIENTE", "DESARTIC", "GACLIART", "GACLIARR", "CLIEARTI", "CLIEARTR",
                              "MONEDA", "GRANALIS", "GRANTAB", "PARAGENE", "AGENTE"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2),"
                 " (2, 'Otra', 2, 2)");
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, Iva1, Iva2, Iva3, Iva4, Iva5, Recargo1, Recargo2,"
                 " Recargo3, Recargo4, Recargo5, TarifaEnMonedaOriginal, PrioridadDtosLineaVenta,"
                 " NumeroDtosLineaVenta, TipoIVAPortesVenta)"
                 " VALUES (1, 21, 10, 4, 0, 0, 5.2, 1.4, 0.5, 0, 0, 'SI', 'Articulo', 3, 2)");
        modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Cliente=ZONA\r\nArticulo=FAMILIA"); };
        modulo->ParamGeneralesAfterPost();
        for (const char* t : {"PROVEEDR", "PROVARTI", "PROVARTR", "COMISION", "OORDEN"})
            Tabla(QString::fromLatin1(t));
    }

    void TearDown() override
    {
        // The global is a plain pointer to a module the fixture owns, so it is cleared before the
        // base class tears down.
        ModuloDatos = nullptr;
        AlmacenTest::TearDown();
    }

    void Cliente(int codigo, const QString& modalidad = "Normal", int tarifa = 1, int moneda = 1)
    {
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, ModalidadIVA, Tarifa, CodigoMoneda, DtoLinea1,"
                 " DtoLinea2, DtoLinea3) VALUES (?, ?, ?, ?, ?, 0, 0, 0)",
                 {codigo, QString::number(codigo), modalidad, tarifa, moneda});
    }

    // The column name is joined into the statement because SQL cannot bind identifiers; only the
    // value is bound. As in SetUp, the module is notified after the row is written.
    void General(const QString& columna, const QVariant& valor)
    {
        Ejecutar("UPDATE PARAGENE SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        modulo->ParamGeneralesAfterPost();
    }

    // The group is created only if its code is new, so a later call with another category leaves
    // the first one in place. The link in GRANTAB is inserted on every call.
    void Grupo(const QString& tabla, const QString& clave, const QString& grupo, const QString& categoria)
    {
        if (!Leer("SELECT Codigo FROM GRANALIS WHERE Codigo = ?", {grupo}).isValid())
            Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES (?, ?, ?)",
                     {grupo, grupo, categoria});
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, ?)",
                 {tabla, clave, grupo});
    }

    qint64 Sentencias() const { return sesion->Database->Conexion().StatementCount(); }

    // Reads numbers and texts alike, so "10,22" gives 10.22. Text that is not a number gives 0,
    // and a null answer gives an empty list, so a type or a blank must be checked on the QVariant
    // itself.
    static QList<double> Numeros(const QVariant& v)
    {
        QList<double> r;
        for (const QVariant& e : v.toList())
            r << (e.typeId() == QMetaType::QString ? e.toString().replace(',', '.').toDouble() : e.toDouble());
        return r;
    }
};
