#pragma once
// The stock module with what the price, tax, unit and code services read: customers, their
// analysis groups and specifications, the general parameters with their rate tables, and the
// tables of other areas (suppliers, production) created here from their column lists.
#include "AlmacenFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlCatalogue.h"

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
        Crear("PROVEEDR (Codigo INT, Nombre VARCHAR(40), Idioma VARCHAR(15), DtoLinea1 FLOAT, DtoLinea2 FLOAT,"
              " DtoLinea3 FLOAT, CodigoMoneda SMALLINT, ModalidadIVA VARCHAR(15))");
        Crear("PROVARTI (CodigoProveedor INT, CodigoArticulo VARCHAR(30), CodigoAlternativo VARCHAR(30),"
              " Descripcion VARCHAR(40), DescripcionAmpliada TEXT, PrecioCompra FLOAT, DtoLinea1 FLOAT,"
              " DtoLinea2 FLOAT, DtoLinea3 FLOAT, CuentaCompras VARCHAR(10), NumeroPlano VARCHAR(30))");
        Crear("PROVARTR (CodigoProveedor INT, CodigoArticulo VARCHAR(30), Linea SMALLINT, DesdeFecha DATETIME,"
              " HastaFecha DATETIME, DesdeCantidad FLOAT, HastaCantidad FLOAT, PrecioCompra FLOAT,"
              " DtoLinea1 FLOAT, DtoLinea2 FLOAT, DtoLinea3 FLOAT)");
        Crear("COMISION (CodigoAgente SMALLINT, NumeroComision SMALLINT, Comision FLOAT)");
        Crear("OORDEN (NumeroOrden INT, NumeroSecuencia INT, CodigoComponente VARCHAR(30),"
              " TipoOperacion VARCHAR(10), Tarifa FLOAT, Descripcion VARCHAR(40), DescripcionAmpliada TEXT,"
              " FactorConversionCompra FLOAT, TiempoPreparacionPrev FLOAT, TiempoEjecucionPrev FLOAT)");
    }

    void TearDown() override
    {
        ModuloDatos = nullptr;
        AlmacenTest::TearDown();
    }

    // A table of another area from its column list "NAME (Column type, ...)", created through
    // the catalogue so that both engines get their own types.
    void Crear(const QString& definicion)
    {
        TSqlTableDefinition tabla;
        tabla.name = definicion.section('(', 0, 0).trimmed();
        const QString columnas = definicion.mid(definicion.indexOf('(') + 1).chopped(1);
        for (const QString& c : columnas.split(", "))
            tabla.columns << TSqlColumnInfo::FromText(c.section(' ', 0, 0), c.section(' ', 1).toLower());
        QString error;
        ASSERT_TRUE(Empresa().Catalogue().CreateTable(tabla, &error)) << qPrintable(error);
    }

    void Cliente(int codigo, const QString& modalidad = "Normal", int tarifa = 1, int moneda = 1)
    {
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, ModalidadIVA, Tarifa, CodigoMoneda, DtoLinea1,"
                 " DtoLinea2, DtoLinea3) VALUES (?, ?, ?, ?, ?, 0, 0, 0)",
                 {codigo, QString::number(codigo), modalidad, tarifa, moneda});
    }

    void General(const QString& columna, const QVariant& valor)
    {
        Ejecutar("UPDATE PARAGENE SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        modulo->ParamGeneralesAfterPost();
    }

    void Grupo(const QString& tabla, const QString& clave, const QString& grupo, const QString& categoria)
    {
        if (!Leer("SELECT Codigo FROM GRANALIS WHERE Codigo = ?", {grupo}).isValid())
            Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES (?, ?, ?)",
                     {grupo, grupo, categoria});
        Ejecutar("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, ?)",
                 {tabla, clave, grupo});
    }

    qint64 Sentencias() const { return sesion->Database->Conexion().StatementCount(); }

    static QList<double> Numeros(const QVariant& v)
    {
        QList<double> r;
        for (const QVariant& e : v.toList())
            r << (e.typeId() == QMetaType::QString ? e.toString().replace(',', '.').toDouble() : e.toDouble());
        return r;
    }
};
