// How a batch run groups, numbers and limits the invoices its selection makes, on both engines.
#include "TfFACTFAC2Test.h"
#include "support/ProcesoHijo.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

TEST_P(LotesFacturacion, AgrupacionPorRegla)
{
    struct Caso {
        const char* agrupacion;
        const char* esperado;
    };
    // Notes 1 and 2 of customer 1 (2 with another shipping address), 3 of customer 1 at another
    // exchange rate, 4 of customer 2.
    const Caso casos[] = {
        {"ME", "100:1/1,2/1;101:3/1;102:4/1"},
        {"AF", "100:1/1;101:2/1;102:3/1;103:4/1"},
        // Empty flags: notes join, but the shipping address keeps them apart.
        {"VA", "100:1/1;101:3/1;102:2/1;103:4/1"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.agrupacion);
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
        NotaLote(1, {10}, 1, caso.agrupacion);
        NotaLote(2, {20}, 1, caso.agrupacion);
        Ejecutar("UPDATE ALBARAN SET CodigoDireccionEnvio = 'D2' WHERE NumeroAlbaran = 2");
        NotaLote(3, {30}, 1, caso.agrupacion, 2);
        NotaLote(4, {40}, 2, caso.agrupacion);
        sel.TipoAgrupacion = caso.agrupacion;
        auto c = Calculo();
        ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
        EXPECT_EQ(Notas(*c), (QList<int>{1, 2, 3, 4}));
        c->CalcularFacturas({});
        EXPECT_EQ(Facturas(*c), caso.esperado);
    }
}

TEST_P(LotesFacturacion, CentralDeCompraFacturaAlClientePrincipal)
{
    Ejecutar("INSERT INTO CENTRAL (Codigo, Nombre, CodigoClientePrincipal) VALUES (1, 'Central', 9)");
    Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (1, 1, 1), (1, 2, 2)");
    NotaLote(1, {10});
    NotaLote(4, {40}, 2);
    NotaLote(5, {50}, 3); // not a member
    sel.CentralCompra = 1;
    auto c = Calculo();
    ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
    EXPECT_EQ(Notas(*c), (QList<int>{1, 4}));
    c->CalcularFacturas({});
    EXPECT_EQ(Facturas(*c), "100:1/1,4/1");
    for (const auto& f : c->Temporal())
        if (f.ControlDeshacer == "*") {
            EXPECT_EQ(f.CodigoClienteFactura, 9);
        }
    // The central's invoice is written whole, to the main customer.
    c->PrepararFacturas();
    QString informe;
    c->Motor()->ActualizarFacturas("Normal", informe);
    EXPECT_EQ(Texto("SELECT NumeroFactura, CodigoCliente FROM FACTURA"), "100,9") << qPrintable(informe);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 100"), 2);
}

// The invoice layer is added beside the classification, which it leaves as it was: the
// classification rows field by field, the grouping in its own order (customer first: note 5 of
// customer 1 before note 2 of customer 2, both invoiced to the central's main customer), and
// the layer walked in invoice, note and line order (note 2 gives the invoice row its date), its
// rows kept in the table's key order (customer before note).
TEST_P(LotesFacturacion, CapaDeFacturasDejaLaClasificacion)
{
    Ejecutar("INSERT INTO CENTRAL (Codigo, Nombre, CodigoClientePrincipal) VALUES (1, 'Central', 9)");
    Ejecutar("INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES (1, 1, 1), (1, 2, 2)");
    NotaLote(5, {10, 20}, 1, "ME", 1, "2026-03-12");
    NotaLote(2, {30}, 2, "ME", 1, "2026-03-11");
    sel.CentralCompra = 1;
    auto c = Calculo();
    ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
    const auto filas = [&c](const QString& capa) {
        QStringList t;
        for (const auto& f : c->Temporal())
            if (f.ControlDeshacer == capa)
                t << QString("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(f.NumeroFactura)
                         .arg(f.CodigoCliente)
                         .arg(f.NumeroAlbaran)
                         .arg(f.Linea)
                         .arg(f.Descripcion, f.Importe.Texto(), f.Seleccionado)
                         .arg(f.CodigoClienteFactura)
                         .arg(f.Cantidad);
        return t;
    };
    const QStringList clasificacion = filas("#");
    ASSERT_EQ(clasificacion.size(), 7); // two customers, two notes, three lines
    c->CalcularFacturas({});
    EXPECT_EQ(filas("#"), clasificacion);
    QStringList grupo;
    for (const auto& g : c->Clasificacion())
        grupo << QString("%1:%2/%3").arg(g.NumeroFactura).arg(g.NumeroAlbaran).arg(g.Linea);
    EXPECT_EQ(grupo.join(';'), "100:5/1;100:5/2;100:2/1");
    EXPECT_EQ(Facturas(*c), "100:5/1,5/2,2/1");
    const QStringList facturas = filas("*");
    ASSERT_EQ(facturas.size(), 6); // the invoice, two notes, three lines
    EXPECT_TRUE(facturas.first().contains("Factura: 100 de Fecha: 11/03/2026 Cliente: 9")) << qPrintable(facturas.first());
    for (int i = 1; i < c->Temporal().size(); ++i)
        EXPECT_TRUE(TCalculoFacturacionLotes::TFila::MenorClave(c->Temporal()[i - 1], c->Temporal()[i])) << i;
}

TEST_P(LotesFacturacion, SuPedidoSeparaLasLineasDeUnAlbaran)
{
    NotaLote(1, {10, 20, 5}, 1, "PE");
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, SuPedido) VALUES (11, 1, 'PA'), (12, 1, 'PB')");
    Ejecutar("UPDATE LALBARAN SET NumeroRegistro = 11 WHERE Linea = 1");
    Ejecutar("UPDATE LALBARAN SET NumeroRegistro = 12 WHERE Linea IN (2, 3)");
    sel.TipoAgrupacion = "PE";
    auto c = Calculo();
    ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
    c->CalcularFacturas({});
    EXPECT_EQ(Facturas(*c), "100:1/1;101:1/2,1/3");
    QStringList notas;
    for (const auto& f : c->Temporal())
        if (f.ControlDeshacer == "*" && f.NumeroAlbaran > 0 && f.Linea == 0)
            notas << QString("%1:%2").arg(f.NumeroFactura).arg(f.Importe.ADouble());
    // Each note row covers only its order reference's lines.
    EXPECT_EQ(notas.join(';'), "100:10;101:25");
}

TEST_P(LotesFacturacion, NumeracionSaltaNumerosUsadosYMinimo)
{
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, CodigoCliente) VALUES (101, 1)");
    NotaLote(1, {30}, 1);
    NotaLote(2, {80}, 2);
    NotaLote(3, {-10}, 3);
    auto c = Calculo();
    ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
    c->CalcularFacturas({});
    EXPECT_EQ(Facturas(*c), "100:1/1;102:2/1;103:3/1");
    c->Deshacer();
    EXPECT_TRUE(c->NumerosFactura().isEmpty());
    // Below 50: the 30 and -10 invoices go and the rest is numbered again from the first.
    c->CalcularFacturas(TImporte::DeDouble(50));
    EXPECT_EQ(Facturas(*c), "100:2/1");
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturado(true).ADouble(), 80);
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturado(false).ADouble(), 80);
}

TEST_P(LotesFacturacion, PorcentajeParcialEnOrdenDeAlbaran)
{
    struct Caso {
        QList<double> importes;
        double porcentaje;
        QList<int> notas;
    };
    const Caso casos[] = {
        {{100, 30, 10}, 50, {}},       // target 70: the first note already passes it
        {{30, 10, 100}, 50, {1, 2}},   // 40 listed, the third passes the target
        {{30, 10, 100}, 150, {1, 2, 3}},
        {{30, 10, 100}, 100, {1, 2, 3}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.porcentaje);
        Ejecutar("DELETE FROM LALBARAN");
        Ejecutar("DELETE FROM ALBARAN");
        for (int i = 0; i < caso.importes.size(); ++i)
            NotaLote(i + 1, {caso.importes[i] / 2, caso.importes[i] / 2}, 1);
        sel.PorcentajeAFacturar = caso.porcentaje;
        auto c = Calculo();
        ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
        EXPECT_EQ(Notas(*c), caso.notas);
        // The same selection over the same notes picks the same notes again.
        c->ClasificarAlbaranes();
        EXPECT_EQ(Notas(*c), caso.notas);
        EXPECT_FALSE(c->Temporal().isEmpty()); // the customer row stays
    }
}

TEST_P(LotesFacturacion, MarcasYImporteFacturable)
{
    NotaLote(1, {10, 20}, 1);
    NotaLote(2, {5}, 2);
    auto c = Calculo();
    ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
    EXPECT_DOUBLE_EQ(c->TotalImporteFacturable().ADouble(), 35);
    auto indice = [&](int nota, int linea, int cliente) {
        for (int i = 0; i < c->Temporal().size(); ++i) {
            const auto& f = c->Temporal()[i];
            if (f.NumeroAlbaran == nota && f.Linea == linea && f.CodigoCliente == cliente)
                return i;
        }
        return -1;
    };
    c->Marcar(indice(1, 2, 1)); // one line off
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturable(true).ADouble(), 15);
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturable(false).ADouble(), 35);
    c->Marcar(indice(0, 0, 2)); // the second customer off
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturable(true).ADouble(), 10);
    c->CalcularFacturas({});
    EXPECT_EQ(Facturas(*c), "100:1/1");
    // The note row still shows the whole note.
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturado(false).ADouble(), 30);
    c->Deshacer();
    c->Marcar(indice(1, 0, 1)); // the note: on (its line row had been switched off alone)
    c->MarcarTodo();
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturable(true).ADouble(), 35);
    c->DesmarcarTodo();
    EXPECT_DOUBLE_EQ(c->CalcularImporteFacturable(true).ADouble(), 0);
}

// The run reads its lines row by row from the engine, taking only the values it uses: each line
// row of both layers shows what a plain read of the line gives (texts with accents, nulls,
// decimals), each note row its note's date, each customer row its customer's name, and the
// invoices are written with the lines' amounts.
TEST_P(LotesFacturacion, LineasComoLasDaUnaLecturaSimple)
{
    NotaLote(1, {10.05, 7.5, 3}, 1, "ME");
    NotaLote(2, {2.25}, 3, "ME", 1, "2026-11-30");
    Ejecutar("UPDATE CLIENTE SET Nombre = 'Ñandú Peña' WHERE Codigo = 3");
    const struct {
        int nota, linea;
        const char* actualizacion;
    } lineas[] = {
        {1, 1, "CodigoArticulo = 'AÑO-1', Descripcion = 'Camión de grúa «é»', Cantidad = 1.5, Dto1 = NULL, "
               "Dto2 = 2.5, Dto3 = NULL, Precio = 6.7"},
        {1, 2, "CodigoArticulo = NULL, Descripcion = NULL, Cantidad = NULL, Precio = NULL"},
        {1, 3, "Descripcion = '', Cantidad = -2, Dto1 = 12.25, Dto3 = 0.5, Precio = 0.001"},
        {2, 1, "Descripcion = 'Pingüino', Cantidad = 3"},
    };
    for (const auto& l : lineas)
        Ejecutar(QString("UPDATE LALBARAN SET %1 WHERE NumeroAlbaran = ? AND Linea = ?").arg(l.actualizacion),
                 {l.nota, l.linea});
    // What a plain read gives of each line.
    std::map<std::pair<int, int>, QString> esperadas;
    const TSqlResult r = Empresa().Execute("SELECT NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, Dto1, Dto2, "
                                           "Dto3, Precio, Importe FROM LALBARAN");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    for (const auto& f : r.rows)
        esperadas[{f[0].toInt(), f[1].toInt()}] = QString("%1 - %2|%3|%4|%5|%6|%7|%8")
                                                      .arg(f[2].toString(), f[3].toString())
                                                      .arg(f[4].toDouble())
                                                      .arg(f[5].toDouble())
                                                      .arg(f[6].toDouble())
                                                      .arg(f[7].toDouble())
                                                      .arg(f[8].toDouble())
                                                      .arg(TImporte::DeVariant(f[9]).ADouble());
    ASSERT_EQ(esperadas.size(), 4u);
    // The line rows of a layer as the same texts, and its note and customer rows' descriptions.
    const auto capa = [](TCalculoFacturacionLotes& c, const QString& control) {
        std::map<std::pair<int, int>, QString> filas;
        QStringList otras;
        for (const auto& f : c.Temporal()) {
            if (f.ControlDeshacer != control)
                continue;
            if (f.Linea > 0)
                filas[{f.NumeroAlbaran, f.Linea}] = QString("%1|%2|%3|%4|%5|%6|%7")
                                                        .arg(f.Descripcion)
                                                        .arg(f.Cantidad)
                                                        .arg(f.Dto1)
                                                        .arg(f.Dto2)
                                                        .arg(f.Dto3)
                                                        .arg(f.Precio)
                                                        .arg(f.Importe.ADouble());
            else
                otras << f.Descripcion;
        }
        return std::make_pair(filas, otras);
    };
    auto c = Calculo();
    ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
    const auto clasificacion = capa(*c, "#");
    EXPECT_EQ(clasificacion.first, esperadas);
    EXPECT_EQ(clasificacion.second,
              (QStringList{"Cliente: 1 - Cliente Uno", "Albarán Nº 1 de Fecha 10/03/2026", "Cliente: 3 - Ñandú Peña",
                           "Albarán Nº 2 de Fecha 30/11/2026"}));
    c->CalcularFacturas({});
    const auto facturas = capa(*c, "*");
    EXPECT_EQ(facturas.first, esperadas);
    EXPECT_EQ(facturas.second,
              (QStringList{"Factura: 100 de Fecha: 10/03/2026 Cliente: 1 - Cliente Uno", "Albarán Nº 1 de Fecha 10/03/2026",
                           "Factura: 101 de Fecha: 30/11/2026 Cliente: 3 - Ñandú Peña", "Albarán Nº 2 de Fecha 30/11/2026"}));
    c->PrepararFacturas();
    QString informe;
    c->Motor()->ActualizarFacturas("Normal", informe);
    EXPECT_TRUE(informe.isEmpty()) << qPrintable(informe);
    EXPECT_EQ(Texto("SELECT NumeroFactura, CodigoCliente, ImporteBruto, BaseImponible1, ImporteIVA1 FROM FACTURA "
                    "ORDER BY NumeroFactura"),
              "100,1,20.55,20.55,4.32;101,3,2.25,2.25,0.47");
    EXPECT_EQ(Texto("SELECT NumeroAlbaran, Linea, NumeroFactura FROM LALBARAN ORDER BY NumeroAlbaran, Linea"),
              "1,1,100;1,2,100;1,3,100;2,1,101");
}

TEST_P(LotesFacturacion, SinCandidatosNoHayMotor)
{
    NotaLote(1, {10}, 1, "AF");
    auto c = Calculo();
    EXPECT_FALSE(c->Abrir());
    EXPECT_FALSE(c->ExistenDatos());
    EXPECT_TRUE(MensajeMostrado("No existen datos para procesar"));
}

// The run reads its notes, lines, customers and series a list at a time and writes a group's
// invoices together, one statement per table: what one invoice costs does not grow with its
// lines nor with the run, and is well under one statement (a round trip on PostgreSQL).
// A note is taken only when its own series (by its number; nested ranges: the longest code)
// includes VAT in its prices exactly as the run's series does; a note of no series does not.
TEST_P(LotesFacturacion, ModalidadIVADeLaSerieDelAlbaran)
{
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion, ModalidadIVA) VALUES (5, 4, 'Albaranes', "
             "'IVA Incluido'), (55, 4, 'Albaranes', ''), (6, 4, 'Albaranes', 'IVA Incluido')");
    for (int n : {7, 5001, 5499, 5500, 5599, 5600, 6000, 6999})
        NotaLote(n, {10});
    for (const QString& modalidad : {QString(), QStringLiteral("IVA Incluido")}) {
        SCOPED_TRACE(modalidad.toStdString());
        sel.ModalidadIVASerie = modalidad;
        auto c = Calculo();
        ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
        EXPECT_EQ(Notas(*c), modalidad.isEmpty() ? (QList<int>{7, 5500, 5599}) : (QList<int>{5001, 5499, 5600, 6000, 6999}));
    }
}

TEST_P(LotesFacturacion, SentenciasPorFacturaAcotadas)
{
    constexpr int kNotas = 20;
    for (int n = 1; n <= kNotas; ++n)
        NotaLote(n, {10, 20, 30, 40}, n % 2 ? 1 : 3, "AF");
    sel.TipoAgrupacion = "AF";
    auto c = Calculo();
    const qint64 antes = Empresa().StatementCount();
    const qint64 idasAntes = Empresa().Exchanges();
    ASSERT_TRUE(c->Abrir()) << qPrintable(Mensajes());
    c->CalcularFacturas({});
    ASSERT_EQ(c->NumerosFactura().size(), kNotas);
    c->PrepararFacturas();
    QString informe;
    c->Motor()->ActualizarFacturas("Normal", informe);
    const qint64 sentencias = Empresa().StatementCount() - antes;
    const qint64 idas = Empresa().Exchanges() - idasAntes;
    EXPECT_TRUE(informe.isEmpty()) << qPrintable(informe);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), kNotas);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura > 0"), kNotas * 4);
    EXPECT_LT(sentencias, 3 * kNotas) << sentencias << " sentencias para " << kNotas << " facturas";
    EXPECT_LT(idas, 5 * kNotas) << idas << " idas y vueltas para " << kNotas << " facturas";
}

INSTANTIATE_FOR_ENGINES(LotesFacturacion);

// Two workstations run the same batch at once, each on its own connection, under the
// cross-workstation lock as the data module takes it on PostgreSQL.
class DosPuestosLotes : public LotesFacturacion
{
protected:
    void SetUp() override
    {
        LotesFacturacion::SetUp();
        if (!IsSkipped() && GetParam() != TSqlEngine::PostgreSQL)
            GTEST_SKIP() << "the workstation lock of SQLite is a file lock of the process";
    }

    static void Bloqueo(TfFACTFAC3& m, TXOQDatabase& db, const QString& nombre)
    {
        const QString clave = "LOCKTAB:" + nombre.toLower() + ":Facturación";
        m.EsperaBloqueoMs = 20000;
        m.TomarBloqueo = [&db, clave](const QString&) {
            const TSqlResult r = db.Conexion().ExecuteNative("SELECT pg_try_advisory_lock(hashtext(?))", {clave});
            if (!r.ok || r.rows.isEmpty() || !r.rows[0][0].toBool())
                throw std::runtime_error("ocupado");
            return true;
        };
        m.LiberarBloqueo = [&db, clave] { db.Conexion().ExecuteNative("SELECT pg_advisory_unlock(hashtext(?))", {clave}); };
    }

    // Classifies, calculates and writes the whole selection on the given connection.
    void Ejecutar(TXOQDatabase& db, TMDFacturacion& ventas, const QString& nombre)
    {
        TCalculoFacturacionLotes c(sel, &db, &ventas);
        c.ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        c.AlCrearMotor = [&](TfFACTFAC3& m) {
            m.ParametroGeneralTexto = c.ParametroGeneralTexto;
            m.EstablecerServiciosTributarios(std::make_shared<TServiciosGuion>(db.Conexion()));
            Bloqueo(m, db, nombre);
        };
        if (!c.Abrir())
            return;
        c.CalcularFacturas({});
        c.PrepararFacturas();
        QString informe;
        c.Motor()->ActualizarFacturas("Normal", informe);
    }
};

TEST_P(DosPuestosLotes, FacturanLosMismosAlbaranesALaVez)
{
    const int notas = 10;
    for (int n = 1; n <= notas; ++n)
        NotaLote(n, {10, 1}, 1 + n % 3, "AF");
    sel.TipoAgrupacion = "AF";
    sel.PrimeraFactura = facturacion->SiguienteFacturaDisponible(1);
    const QString nombre = Empresa().DatabaseName();
    const pid_t hijo = fork();
    if (hijo == 0) {
        ModuloDatos = nullptr; // the parent's connections are not this process's
        TXOQDatabase db;
        if (!db.Conexion().Open(Params(nombre)))
            _exit(3);
        TMDFacturacion ventas(nullptr, &db);
        ventas.ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        Ejecutar(db, ventas, nombre);
        _exit(0);
    }
    Ejecutar(*marco->Database, *facturacion, nombre);
    EXPECT_EQ(FinDeHijo(hijo), 0);
    // Every note invoiced once, every number once, nothing left half-written.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), notas);
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT NumeroFactura) FROM LALBARAN WHERE NumeroFactura > 0"), notas);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFactura, 0) = 0"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA F WHERE NOT EXISTS (SELECT 1 FROM LALBARAN L "
                     "WHERE L.NumeroFactura = F.NumeroFactura)"),
              0);
    EXPECT_DOUBLE_EQ(Valor("SELECT SUM(TotalFactura) FROM FACTURA"), notas * 13.31);
}

INSTANTIATE_FOR_ENGINES(DosPuestosLotes);

// The work table's key order: its fields in turn, texts by their characters as written (a null
// text and an empty one alike, capitals before small letters), whichever buffer holds them.
TEST(ClaveTemporal, OrdenCampoACampo)
{
    using TFila = TfFACTFAC3::TFilaTemporal;
    const auto fila = [](const QString& control, int factura, int cliente, const QString& pedido, int albaran,
                         int linea) {
        TFila f;
        f.ControlDeshacer = control;
        f.NumeroFactura = factura;
        f.CodigoCliente = cliente;
        f.SuPedido = pedido;
        f.NumeroAlbaran = albaran;
        f.Linea = linea;
        return f;
    };
    const QString estrella = QString(QChar('*')); // the same text as the code's mark, another buffer
    struct TCaso {
        TFila a, b;
        bool menor, mayor; // a < b, b < a
    };
    const TCaso casos[] = {
        {fila("", 9, 9, "z", 9, 9), fila("*", 1, 1, "", 1, 1), true, false},
        {fila("*", 1, 9, "z", 9, 9), fila(estrella, 2, 1, "", 1, 1), true, false},
        {fila("*", 1, 1, "z", 1, 1), fila("*", 1, 2, "a", 1, 1), true, false},
        {fila("*", 1, 1, QString(), 2, 1), fila("*", 1, 1, QStringLiteral(""), 1, 1), false, true},
        {fila("*", 1, 1, "B", 1, 1), fila("*", 1, 1, "a", 1, 1), true, false},
        {fila("*", 1, 1, "P-1", 1, 1), fila("*", 1, 1, "P-10", 1, 1), true, false},
        {fila("*", 1, 1, "P", 3, 2), fila(estrella, 1, 1, "P", 3, 1), false, true},
        {fila("*", 1, 1, "P", 3, 2), fila(estrella, 1, 1, QString("P"), 3, 2), false, false},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TfFACTFAC3::TFilaTemporal::MenorClave(casos[i].a, casos[i].b), casos[i].menor);
        EXPECT_EQ(TfFACTFAC3::TFilaTemporal::MenorClave(casos[i].b, casos[i].a), casos[i].mayor);
    }
}
