// What a customer is charged for an article: the layers of article, price list, analysis-group
// and customer-article specifications, their ranges, and the line amount.
#include "EspecificacionesFixture.h"

#include "stock/EspecificacionesAlmacen.h"

#include <functional>

namespace
{
const QString kPrecioYDtos = QStringLiteral("PrecioVenta;DtoLinea1;DtoLinea2;DtoLinea3");
} // namespace

class EspecificacionCliente : public EspecificacionesTest
{
protected:
    void SetUp() override
    {
        EspecificacionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, DtoLinea2, DtoLinea3, Comision)"
                 " VALUES ('A', 'Artículo A', 7, 0, 0, 4)");
        Cliente(1, "Normal", 3);
        Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('A', 1, 15), ('A', 3, 20)");
    }

    void Especifica(const QString& columnas, const QVariantList& valores)
    {
        QString marcas = QStringLiteral("?, ?");
        for (int i = 0; i < valores.size(); ++i)
            marcas += QStringLiteral(", ?");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, " + columnas + ") VALUES (" + marcas + ")",
                 QVariantList{1, "A"} + valores);
    }

    void Rango(int linea, double precio, const QDateTime& desde = Dia(1, 1, 1900), const QDateTime& hasta = Dia(31, 12, 9940))
    {
        Ejecutar("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea, DesdeFecha, HastaFecha,"
                 " DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1, DtoLinea2, DtoLinea3, Comision)"
                 " VALUES (1, 'A', ?, ?, ?, 0, 999999999, ?, 0, 0, 0, 0)",
                 {linea, desde, hasta, precio});
    }

    QVariant Rangos(double cambio = 1) { return almacen->MirarEspecificacionRangoCliente(1, "A", Dia(10), 5, cambio); }
};

TEST_P(EspecificacionCliente, CapasDePrecioYDescuentos)
{
    struct Caso {
        const char* nombre;
        std::function<void()> datos;
        bool rango;
        QList<double> esperado;
    };
    const QList<Caso> casos = {
        {"sin especificaciones: tarifa del cliente y descuentos del artículo", [] {}, false, {20, 7, 0, 0}},
        {"precio neto 12: descuentos a 0",
         [this] { Especifica("PrecioVenta, EsPrecioNeto", {12, "SI"}); }, false, {12, 0, 0, 0}},
        {"solo DtoLinea2 = 5 fija los tres descuentos",
         [this] { Especifica("DtoLinea2, PrecioVenta, DtoLinea1, DtoLinea3", {5, 0, 0, 0}); }, false, {20, 0, 5, 0}},
        {"especificación a ceros deja los descuentos anteriores",
         [this] { Especifica("DtoLinea1, DtoLinea2, DtoLinea3, PrecioVenta", {0, 0, 0, 0}); }, false, {20, 7, 0, 0}},
        {"tarifa fechada 2 gana a la especificación no neta",
         [this] {
             Especifica("PrecioVenta, EsPrecioNeto", {12, "NO"});
             Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio, DesdeFecha, HastaFecha)"
                        " VALUES ('A', 2, 9, ?, ?)", {Dia(1), Dia(31)});
         },
         true, {9, 0, 0, 0, 4}},
        {"y el rango cliente-artículo gana a la tarifa fechada",
         [this] {
             Especifica("PrecioVenta, EsPrecioNeto", {12, "NO"});
             Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio, DesdeFecha, HastaFecha)"
                        " VALUES ('A', 2, 9, ?, ?)", {Dia(1), Dia(31)});
             Rango(1, 8);
         },
         true, {8, 0, 0, 0, 4}},
        {"gana la línea de rango más alta", [this] { Rango(2, 7); Rango(1, 8); }, true, {7, 0, 0, 0, 4}},
        {"un rango fuera de fechas no cuenta", [this] { Rango(1, 8, Dia(11), Dia(12)); }, true, {20, 7, 0, 0, 4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar("DELETE FROM CLIEARTI");
        Ejecutar("DELETE FROM CLIEARTR");
        Ejecutar("DELETE FROM TARIFA WHERE NumeroTarifa = 2");
        c.datos();
        const QVariant r = c.rango ? Rangos() : almacen->MirarEspecificacionCliente(1, "A", kPrecioYDtos);
        EXPECT_EQ(Numeros(r), c.esperado);
    }
}

TEST_P(EspecificacionCliente, ElementosConservanSuTipo)
{
    Especifica("PrecioVenta, EsPrecioNeto, ConfiguracionEDI", {12, "SI", "Otra=1\r\nNumeroLote=Sin Simbolo"});
    const QVariantList r =
        almacen->MirarEspecificacionCliente(1, "A", "ConfiguracionEDI:NumeroLote;" + kPrecioYDtos + ";Tarifa;Comision;NoExiste")
            .toList();
    ASSERT_EQ(r.size(), 8);
    EXPECT_EQ(r[0], QVariant(QStringLiteral("Sin Simbolo")));
    EXPECT_EQ(r[1].typeId(), QMetaType::Double);
    EXPECT_EQ(r[2].typeId(), QMetaType::Int); // a net price gives the integer 0
    EXPECT_EQ(r[5], QVariant(3));
    // The specification has no Tarifa column: its pass ends there, and the commission stays
    // the article's, a number as the column holds it (a text "4,5" would read as 0).
    EXPECT_EQ(r[6].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 4);
    EXPECT_FALSE(r[7].isValid()); // a column the article lacks stays empty
}

TEST_P(EspecificacionCliente, PeticionesConElementosVacios)
{
    struct Caso {
        const char* campos;
        int elementos;
    };
    for (const Caso& c : {Caso{"", 1}, Caso{";PrecioVenta", 1}, Caso{"PrecioVenta;;DtoLinea1", 1},
                          Caso{"PrecioVenta;DtoLinea1;", 2}}) {
        SCOPED_TRACE(c.campos);
        const QVariantList r = almacen->MirarEspecificacionCliente(1, "A", c.campos).toList();
        EXPECT_EQ(r.size(), c.elementos);
        if (QString(c.campos).startsWith(';') || !*c.campos)
            EXPECT_FALSE(r[0].isValid());
        else
            EXPECT_DOUBLE_EQ(r[0].toDouble(), 20);
    }
    EXPECT_TRUE(almacen->MirarEspecificacionCliente(1, "NOEXISTE", "PrecioVenta").isNull());
    EXPECT_TRUE(almacen->MirarEspecificacionRangoCliente(1, "NOEXISTE", Dia(1), 1, 1).isNull());
}

TEST_P(EspecificacionCliente, GrupoDeAnalisisConComillaEIdioma)
{
    Grupo("CLIENTE", "1", "O'K", "ZONA");
    Grupo("ARTICULO", "A", "F1", "FAMILIA");
    Ejecutar("INSERT INTO GACLIART (GrupoAnalisisCliente, GrupoAnalisisArticulo, PrecioVenta, DtoLinea1,"
             " DtoLinea2, DtoLinea3, Comision, CuentaVentas) VALUES ('O''K', 'F1', 18, 0, 2, 0, 0, '7000001')");
    Ejecutar("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, Linea, DesdeFecha, HastaFecha,"
             " DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1, DtoLinea2, DtoLinea3, Comision)"
             " VALUES ('O''K', 'F1', 1, ?, ?, 0, 10, 0, 3, 0, 0, 2.5)", {Dia(1), Dia(31)});
    Ejecutar("UPDATE CLIENTE SET Idioma = 'EN' WHERE Codigo = 1");
    Ejecutar("INSERT INTO DESARTIC (CodigoArticulo, Idioma, Descripcion) VALUES ('A', 'EN', 'Widget')");
    // A group price brings its own discounts (zeros included).
    EXPECT_EQ(Numeros(almacen->MirarEspecificacionCliente(1, "A", kPrecioYDtos)), (QList<double>{18, 0, 2, 0}));
    const QVariantList r = almacen->MirarEspecificacionCliente(1, "A", "CuentaVentas;Descripcion").toList();
    EXPECT_EQ(r.value(0).toString(), "7000001");
    EXPECT_EQ(r.value(1).toString(), "Widget");
    // The group's range adds a discount and the commission for quantities up to 10.
    EXPECT_EQ(Numeros(Rangos()), (QList<double>{18, 3, 2, 0, 2.5}));
    General("NumeroDtosLineaVenta", 1);
    EXPECT_EQ(Numeros(Rangos()), (QList<double>{18, 3, 0, 0, 2.5}));
}

// The specifications of many pairs, read together, are each pair's single look-up: the
// customer's price list, language and discounts come from the columns of its row that the
// look-up takes, or from the whole row of a customers' table that lacks one of them.
TEST_P(EspecificacionCliente, VariosParesComoCadaUno)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, DtoLinea2, DtoLinea3, Comision)"
             " VALUES ('B', 'Artículo B', 0, 0, 0, 0)");
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES ('B', 1, 30), ('B', 3, 33)");
    Ejecutar("INSERT INTO DESARTIC (CodigoArticulo, Idioma, Descripcion) VALUES ('B', 'EN', 'Article B')");
    Cliente(2);
    Ejecutar("UPDATE CLIENTE SET Idioma = 'EN', DtoLinea1 = 3, DtoLinea3 = 1.5 WHERE Codigo = 2");
    General("PrioridadDtosLineaVenta", "Cliente");
    const QString campos = kPrecioYDtos + ";Tarifa;Descripcion";
    const QList<QPair<int, QString>> pares = {{1, "A"}, {1, "B"}, {2, "A"}, {2, "B"}, {9, "B"}};
    for (const bool sinModalidad : {false, true}) {
        SCOPED_TRACE(sinModalidad ? "CLIENTE sin ModalidadIVA" : "CLIENTE completo");
        if (sinModalidad)
            Ejecutar("ALTER TABLE CLIENTE DROP COLUMN ModalidadIVA");
        const auto juntas = almacen->MirarEspecificacionesCliente(pares, campos);
        for (const auto& par : pares) {
            SCOPED_TRACE(par.first);
            SCOPED_TRACE(par.second.toStdString());
            EXPECT_EQ(juntas.value(par), almacen->MirarEspecificacionCliente(par.first, par.second, campos));
        }
        const QVariantList b2 = juntas.value({2, "B"}).toList();
        ASSERT_EQ(b2.size(), 6);
        EXPECT_EQ(Numeros(QVariantList(b2.mid(0, 5))), (QList<double>{30, 3, 0, 1.5, 1}));
        EXPECT_EQ(b2[5].toString(), "Article B");
    }
}

// Read together, the customers' and the articles' analysis groups are each their own table's:
// the lowest group of the default category, an article whose code is a customer's key taking
// none of the customer's.
TEST_P(EspecificacionCliente, VariosParesConGruposComoCadaUno)
{
    Cliente(2);
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, DtoLinea2, DtoLinea3, Comision)"
             " VALUES ('2', 'Artículo 2', 0, 0, 0, 0)");
    Grupo("CLIENTE", "1", "Z2", "ZONA");
    Grupo("CLIENTE", "1", "Z1", "ZONA");
    Grupo("CLIENTE", "2", "Z3", "ZONA");
    Grupo("ARTICULO", "A", "F2", "FAMILIA");
    Grupo("ARTICULO", "A", "F1", "FAMILIA");
    Grupo("CLIENTE", "2", "F1", "FAMILIA");
    const char* filas[][3] = {{"Z1", "F1", "18"}, {"Z2", "F1", "25"}, {"Z1", "F2", "26"},
                              {"Z3", "F1", "27"}, {"Z3", "Z3", "31"}, {"Z3", "F2", "32"}};
    for (const auto& f : filas)
        Ejecutar("INSERT INTO GACLIART (GrupoAnalisisCliente, GrupoAnalisisArticulo, PrecioVenta, DtoLinea1,"
                 " DtoLinea2, DtoLinea3, Comision) VALUES (?, ?, ?, 0, 0, 0, 0)",
                 {f[0], f[1], QString(f[2]).toDouble()});
    const QList<QPair<int, QString>> pares = {{1, "A"}, {1, "2"}, {2, "A"}, {2, "2"}};
    const auto juntas = almacen->MirarEspecificacionesCliente(pares, kPrecioYDtos);
    for (const auto& par : pares) {
        SCOPED_TRACE(par.first);
        SCOPED_TRACE(par.second.toStdString());
        EXPECT_EQ(juntas.value(par), almacen->MirarEspecificacionCliente(par.first, par.second, kPrecioYDtos));
    }
    EXPECT_EQ(Numeros(juntas.value({1, "A"})).value(0), 18);
    EXPECT_EQ(Numeros(juntas.value({2, "A"})).value(0), 27);
    EXPECT_NE(Numeros(juntas.value({2, "2"})).value(0), 31);
}

// The pair's single look-up reads its tables table by table only when one of them is missing;
// any other failure of its read is told and specifies nothing, rather than a price from the
// tables that could be read.
TEST_P(EspecificacionCliente, UnFalloDeLaLecturaSeDiceYSoloUnaTablaQueFaltaSeLeePorSeparado)
{
    struct Caso {
        const char* nombre;
        const char* cambio;
        QList<double> esperado; // empty: no specification
        bool aviso;
    };
    const QList<Caso> casos = {
        {"sin tabla de especificaciones: tarifa y descuentos del artículo", "DROP TABLE CLIEARTI",
         {20, 7, 0, 0}, false},
        {"especificación ilegible: aviso y ninguna especificación",
         "ALTER TABLE CLIEARTI RENAME COLUMN CodigoArticulo TO ArticuloAnterior", {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Tabla("CLIEARTI");
        Ejecutar("DELETE FROM CLIEARTI");
        Especifica("PrecioVenta, EsPrecioNeto", {12, "SI"});
        Ejecutar(c.cambio);
        const qsizetype avisos = sink.Shown().size();
        const QVariant r = almacen->MirarEspecificacionCliente(1, "A", kPrecioYDtos);
        EXPECT_EQ(Numeros(r), c.esperado);
        EXPECT_EQ(r.isNull(), c.esperado.isEmpty());
        EXPECT_EQ(sink.Shown().size() > avisos, c.aviso);
        Ejecutar("DROP TABLE IF EXISTS CLIEARTI");
    }
}

// A pass of one article (a counter line, an order line) reads what the lists' reads of a pass
// of many give it, in one statement: the customer's price list, language, groups and their
// specification and ranges, the customer's own specification and ranges and the dated prices
// answer the same for a customer with all of them, one without group or
// language, one that does not exist and an article spelt otherwise than its row.
TEST_P(EspecificacionCliente, ElPasoDeUnArticuloComoElDeVarios)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, DtoLinea2, DtoLinea3, Comision)"
             " VALUES ('B', 'Artículo B', 0, 0, 0, 0)");
    Cliente(2, "Normal", 3);
    Ejecutar("UPDATE CLIENTE SET Idioma = 'EN' WHERE Codigo = 2");
    Ejecutar("INSERT INTO DESARTIC (CodigoArticulo, Idioma, Descripcion) VALUES ('A', 'EN', 'Article A'),"
             " ('A', '', 'Sin idioma')");
    Ejecutar("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio, DesdeFecha, HastaFecha) VALUES"
             " ('A', 2, 17, ?, ?), ('A', 4, 44, ?, ?), ('A', 5, 55, ?, ?)",
             {Dia(1), Dia(20), Dia(1), Dia(20), Dia(11), Dia(20)});
    Grupo("CLIENTE", "1", "Z1", "ZONA");
    Grupo("ARTICULO", "A", "F1", "FAMILIA");
    Ejecutar("INSERT INTO GACLIART (GrupoAnalisisCliente, GrupoAnalisisArticulo, PrecioVenta, DtoLinea1, DtoLinea2,"
             " DtoLinea3, Comision) VALUES ('Z1', 'F1', 18, 2, 0, 0, 1)");
    Ejecutar("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, Linea, DesdeFecha, HastaFecha,"
             " DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1, DtoLinea2, DtoLinea3, Comision) VALUES"
             " ('Z1', 'F1', 1, ?, ?, 0, 10, 11, 0, 0, 0, 0), ('Z1', 'F1', 2, ?, ?, 20, 100, 0, 5, 0, 0, 2),"
             " ('Z1', 'F1', 3, ?, ?, 0, 100, 13, 0, 0, 0, 0)",
             {Dia(1), Dia(20), Dia(1), Dia(20), Dia(11), Dia(20)});
    Especifica("PrecioVenta, Descripcion", {0, "Para el cliente"});
    Rango(1, 9);
    Rango(2, 8, Dia(11), Dia(20));
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (2, 'B', 'A')");
    const QString campos = kPrecioYDtos + ";Comision;Tarifa;Descripcion;DescripcionAmpliada";
    const auto respuestas = [&](int cliente, const QString& articulo) {
        QVariantMap fila;
        almacen->ArticuloRecordado(articulo, {"Codigo", "Descripcion", "Comision"}, fila);
        QVariantList r{almacen->MirarEspecificacionCliente(cliente, articulo, campos), fila};
        for (const double cantidad : {1.0, 5.0, 50.0})
            r << almacen->MirarEspecificacionRangoCliente(cliente, articulo, Dia(10), cantidad, 1);
        return r;
    };
    for (const int cliente : {1, 2, 9})
        for (const QString& articulo : {QStringLiteral("A"), QStringLiteral("a")}) {
            SCOPED_TRACE(cliente);
            SCOPED_TRACE(articulo.toStdString());
            const qint64 antes = Sentencias();
            almacen->RecordarEspecificaciones(cliente, {articulo}, Dia(10));
            if (articulo == QLatin1String("A"))
                EXPECT_EQ(Sentencias() - antes, 1);
            const QVariantList uno = respuestas(cliente, articulo);
            almacen->RecordarEspecificaciones(cliente, {articulo, "B"}, Dia(10));
            EXPECT_EQ(uno, respuestas(cliente, articulo));
            almacen->OlvidarEspecificaciones();
            const QVariantList solas = respuestas(cliente, articulo);
            for (int i = 0; i < uno.size(); ++i)
                if (i != 1) // the article's row is a pass's only
                    EXPECT_EQ(uno[i], solas[i]) << i;
        }
    // A record without a group has the empty group code: a customer without one (or no such
    // customer) gets the specification kept under the empty customer's group, an article
    // without one that of the empty article's group, on every road and both engines.
    Ejecutar("INSERT INTO GACLIART (GrupoAnalisisCliente, GrupoAnalisisArticulo, PrecioVenta, DtoLinea1, DtoLinea2,"
             " DtoLinea3, Comision) VALUES ('', 'F1', 99, 0, 0, 0, 0), ('Z1', '', 77, 0, 0, 0, 0)");
    Ejecutar("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, Linea, DesdeFecha, HastaFecha,"
             " DesdeCantidad, HastaCantidad, PrecioVenta, DtoLinea1, DtoLinea2, DtoLinea3, Comision) VALUES"
             " ('', 'F1', 1, ?, ?, 0, 100, 0, 0, 0, 0, 6)",
             {Dia(1), Dia(20)});
    const struct {
        int cliente;
        const char* articulo;
        double precio, comision;
    } sinGrupo[] = {{2, "A", 99, 6}, {9, "A", 99, 6}, {1, "B", 77, 0}};
    for (const auto& c : sinGrupo) {
        SCOPED_TRACE(c.cliente);
        const auto precio = [&] {
            return QList<double>{almacen->MirarEspecificacionCliente(c.cliente, c.articulo, "PrecioVenta")
                                     .toList()
                                     .value(0)
                                     .toDouble(),
                                 almacen->MirarEspecificacionRangoCliente(c.cliente, c.articulo, Dia(10), 5, 1)
                                     .toList()
                                     .value(4)
                                     .toDouble()};
        };
        const QList<double> esperado{c.precio, c.comision};
        almacen->RecordarEspecificaciones(c.cliente, {c.articulo}, Dia(10));
        const QVariantList uno = respuestas(c.cliente, c.articulo);
        EXPECT_EQ(precio(), esperado);
        almacen->RecordarEspecificaciones(c.cliente, {"A", "B"}, Dia(10));
        EXPECT_EQ(uno, respuestas(c.cliente, c.articulo));
        EXPECT_EQ(precio(), esperado);
        almacen->OlvidarEspecificaciones();
        EXPECT_EQ(precio(), esperado);
    }
    // Nor a group of no category when the customers' profile has none.
    Grupo("CLIENTE", "2", "S1", "");
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Articulo=FAMILIA"); };
    almacen->RecordarEspecificaciones(2, {"A"}, Dia(10));
    const QVariantList sinCategoria = respuestas(2, "A");
    almacen->RecordarEspecificaciones(2, {"A", "B"}, Dia(10));
    EXPECT_EQ(sinCategoria, respuestas(2, "A"));
    modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Cliente=ZONA\r\nArticulo=FAMILIA"); };
    almacen->RecordarEspecificaciones(1, {"A"}, Dia(10));
    EXPECT_EQ(Numeros(almacen->MirarEspecificacionRangoCliente(1, "A", Dia(10), 5, 1)), (QList<double>{9, 0, 0, 0, 1}));
    EXPECT_EQ(almacen->MirarEspecificacionCliente(1, "A", "Descripcion").toList().value(0), "Para el cliente");
    almacen->RecordarEspecificaciones(2, {"A"}, Dia(10));
    EXPECT_EQ(almacen->MirarEspecificacionCliente(2, "A", "Descripcion").toList().value(0), "Article A");
    almacen->OlvidarEspecificaciones();
}

TEST_P(EspecificacionCliente, CadaFilaSeLeePorLosNombresDeSuLectura)
{
    // Reads of one row whose columns differ only in order, in case or in number, in turn, and
    // more of them than are ever read at once: each row answers by its own read's names.
    TSqlConnection& db = sesion->Database->Conexion();
    struct Caso {
        const char* sql;
        const char* columna;
        const char* esperado;
    };
    const QList<Caso> casos = {
        {"SELECT Codigo, Descripcion FROM ARTICULO WHERE Codigo = 'A'", "Descripcion", "Artículo A"},
        {"SELECT Descripcion AS Codigo, Codigo AS Descripcion FROM ARTICULO WHERE Codigo = 'A'", "Descripcion", "A"},
        {"SELECT Codigo AS CODIGO, Descripcion FROM ARTICULO WHERE Codigo = 'A'", "codigo", "A"},
        {"SELECT Codigo, Descripcion, Comision FROM ARTICULO WHERE Codigo = 'A'", "Descripcion", "Artículo A"},
        {"SELECT Codigo, Descripcion FROM ARTICULO WHERE Codigo = 'A'", "Codigo", "A"},
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.sql);
            const especificaciones::TFila f = especificaciones::LeerFila(db, QString::fromUtf8(c.sql), {});
            ASSERT_TRUE(f.Existe);
            EXPECT_EQ(f.Texto(QString::fromLatin1(c.columna)), QString::fromUtf8(c.esperado));
        }
        for (int k = 0; k < 40; ++k) {
            const especificaciones::TFila f = especificaciones::LeerFila(
                db, QStringLiteral("SELECT %1 AS N%1, Codigo FROM ARTICULO WHERE Codigo = 'A'").arg(k), {});
            EXPECT_EQ(f.Numero(QStringLiteral("N%1").arg(k)), k);
            EXPECT_EQ(f.Indice(QStringLiteral("Codigo")), 1);
            EXPECT_FALSE(f.TieneColumna(QStringLiteral("N%1").arg(k + 1)));
        }
    }
}

TEST_P(EspecificacionCliente, MonedaDelCliente)
{
    Cliente(2, "Normal", 3, 2); // a currency at rate 2
    General("TarifaEnMonedaOriginal", "NO");
    EXPECT_DOUBLE_EQ(almacen->MirarEspecificacionRangoCliente(2, "A", Dia(10), 1, 0).toList()[0].toDouble(), 10);
    EXPECT_DOUBLE_EQ(almacen->MirarEspecificacionRangoCliente(2, "A", Dia(10), 1, 4).toList()[0].toDouble(), 5);
    // A net price with rate 0 is converted at the customer's rate too, never divided by 0.
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta, EsPrecioNeto) VALUES (2, 'A', 12, 'SI')");
    EXPECT_DOUBLE_EQ(almacen->MirarEspecificacionRangoCliente(2, "A", Dia(10), 1, 0).toList()[0].toDouble(), 6);
}

TEST_P(EspecificacionCliente, UnaConsultaDePrecioEsUnaDocenaDeSentencias)
{
    Grupo("CLIENTE", "1", "Z1", "ZONA");
    Grupo("ARTICULO", "A", "F1", "FAMILIA");
    General("TarifaEnMonedaOriginal", "NO");
    const qint64 antes = Sentencias();
    ASSERT_FALSE(almacen->MirarEspecificacionRangoCliente(1, "A", Dia(10), 5, 0).isNull());
    EXPECT_LE(Sentencias() - antes, 13);
}

TEST_P(EspecificacionCliente, ImporteDeLinea)
{
    EXPECT_DOUBLE_EQ(almacen->CalculaImporteLinea(3, 1.235, 10, 0, 0, 1).ADouble(), 3.34);
    // An unknown currency rounds every step to whole units: 3.705 -> 4, 3.6 -> 4.
    EXPECT_DOUBLE_EQ(almacen->CalculaImporteLinea(3, 1.235, 10, 0, 0, 99).ADouble(), 4);
    EXPECT_DOUBLE_EQ(almacen->CalculaImporteLinea(10, 10, 10, 10, 10, 1).ADouble(), 72.9);
}

INSTANTIATE_FOR_ENGINES(EspecificacionCliente);
