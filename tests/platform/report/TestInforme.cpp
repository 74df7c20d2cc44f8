#include "InformeDePrueba.h"

#include "platform/base/MessageSink.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/EvaluadorExpresion.h"
#include "platform/report/FormatoInforme.h"
#include "platform/report/MismoTexto.h"
#include "platform/report/RenderizadorPagina.h"
#include "platform/report/VistaPreviaInforme.h"

#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace
{

// The texts a document draws, page after page, in their order.
QStringList TextosDibujados(const TDocumentoVectorial& doc)
{
    QStringList textos;
    for (const TPaginaVectorial& pagina : doc.Paginas) {
        for (const TElementoVectorial& e : pagina.Elementos) {
            if (e.Tipo == TElementoVectorial::TTipo::Texto)
                textos << e.Texto;
        }
    }
    return textos;
}

// The text of every page of a PDF as pdftotext -layout lays it out.
QStringList PaginasDeTexto(const QString& pdf)
{
    const TResultadoHerramienta r = EjecutarHerramienta(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                      QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.Codigo, 0);
    QStringList paginas = QString::fromUtf8(r.Salida).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

void ComprobarConQpdf(const QString& pdf)
{
    const TResultadoHerramienta r =
        EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
}

double Numero(const QString& texto)
{
    QString t = texto;
    return t.remove(u'.').replace(u',', u'.').toDouble();
}

// The detail lines of a page: code -> (amount, running total).
struct TLineaDetalle {
    int Codigo;
    double Importe, Acumulado;
};

std::vector<TLineaDetalle> Detalles(const QString& pagina)
{
    static const QRegularExpression linea(
        QStringLiteral(
            R"(^\s*(\d+)\s+Cliente [A-Z]\s+\d\d/\d\d/\d{4}\s+([\d.]+,\d\d)\s+([\d.]+,\d\d)\s*$)"),
        QRegularExpression::MultilineOption);
    std::vector<TLineaDetalle> out;
    for (auto it = linea.globalMatch(pagina); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(1).toInt(), Numero(m.captured(2)), Numero(m.captured(3))});
    }
    return out;
}

// The amount of the first line that holds the label.
std::optional<double> Importe(const QString& pagina, const QString& etiqueta)
{
    const QRegularExpression linea(QRegularExpression::escape(etiqueta) +
                                   QStringLiteral(R"(\s+([\d.]+,\d\d))"));
    const auto m = linea.match(pagina);
    if (!m.hasMatch())
        return std::nullopt;
    return Numero(m.captured(1));
}

class Informe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FijarLocaleEspanol();
        TMensajeria::Instance().SetSink(&mensajes);
    }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    THeadlessMessageSink mensajes;
    TTempFolder carpeta;
};

// ---- expressions and number texts ------------------------------------------------------

class TValoresFijos : public TValoresExpresion
{
public:
    bool Valor(const QString& nombre, QVariant& valor) const override
    {
        if (nombre == QLatin1String("IMPORTE"))
            valor = 1234.5;
        else if (nombre == QLatin1String("NOMBRE"))
            valor = QStringLiteral("Ana");
        else if (nombre == QLatin1String("PAGINA"))
            valor = 3;
        else
            return false;
        return true;
    }
};

TEST_F(Informe, ExpressionsEvaluateInTheSpanishConvention)
{
    const struct {
        const char* expresion;
        QVariant esperado;
    } casos[] = {
        {"1 + 2 * 3", 7.0},
        {"(1 + 2) * 3", 9.0},
        {"-IMPORTE / 2", -617.25},
        {"10 / 0", 0.0},
        {"'Página ' + STR(pagina)", QStringLiteral("Página 3")},
        {"'Total: ' + STR(IMPORTE)", QStringLiteral("Total: 1234,5")},
        {"FORMATNUMERIC('#,##0.00', IMPORTE)", QStringLiteral("1.234,50")},
        {"IF(IMPORTE > 1000, 'alto', 'bajo')", QStringLiteral("alto")},
        {"IF(NOMBRE = 'ana' AND NOT (PAGINA <> 3), 1, 0)", 1.0},
        {"UPPER(NOMBRE) + LOWER('X') + COPY('abcdef', 2, 3)", QStringLiteral("ANAxbcd")},
        {"'O''Brien'", QStringLiteral("O'Brien")},
        {"INT(7.9) >= 7", true},
    };
    TValoresFijos valores;
    for (const auto& c : casos) {
        const TEvaluadorExpresion e(QString::fromUtf8(c.expresion));
        const QVariant v = e.Evaluar(valores);
        if (c.esperado.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble()) << c.expresion;
        } else {
            EXPECT_EQ(v, c.esperado) << c.expresion;
        }
    }
    EXPECT_EQ(TEvaluadorExpresion(QStringLiteral("'Pág.' + STR(PAGINAS)")).Nombres(),
              QStringList{QStringLiteral("PAGINAS")});
}

TEST_F(Informe, WrongExpressionsRaiseWithTheExpressionInTheMessage)
{
    TValoresFijos valores;
    for (const char* texto : {"1 +", "(1", "'abc", "IMPORTE IMPORTE", "1 # 2"})
        EXPECT_THROW(TEvaluadorExpresion(QString::fromUtf8(texto)), EExpresionInforme) << texto;
    try {
        TEvaluadorExpresion(QStringLiteral("DESCONOCIDO + 1")).Evaluar(valores);
        FAIL();
    } catch (const EExpresionInforme& e) {
        EXPECT_TRUE(e.Mensaje.contains(QStringLiteral("DESCONOCIDO + 1")));
    }
    EXPECT_THROW(TEvaluadorExpresion(QStringLiteral("NOEXISTE(1)")).Evaluar(valores),
                 EExpresionInforme);
    EXPECT_THROW(TEvaluadorExpresion(QStringLiteral("IF(1, 2)")).Evaluar(valores),
                 EExpresionInforme);
}

TEST_F(Informe, NumberMasks)
{
    const struct {
        double valor;
        const char* mascara;
        const char* texto;
    } casos[] = {
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.5, "#,##0.00", "0,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {1234.5, "0", "1235"},
        {3.14159, "0.###", "3,142"},
        {2, "0.##", "2"},
        {7, "000", "007"},
        {12.5, "#,##0.00 €", "12,50 €"},
        {-5, "0.00;(0.00)", "(5,00)"},
        {0, "0.00;-0.00;cero", "cero"},
        {-0.001, "0.00", "0,00"},
        {2.5, "", "2,5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatoInforme::FormatearNumero(c.valor, QString::fromUtf8(c.mascara)),
                  QString::fromUtf8(c.texto))
            << c.valor << " " << c.mascara;
    EXPECT_EQ(FormatoInforme::FormatearValor(QDateTime(QDate(2026, 3, 7), QTime(0, 0)), {}),
              QStringLiteral("07/03/2026"));
    EXPECT_EQ(FormatoInforme::FormatearValor(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), {}),
              QString());
}

// A report writes a number as a field with the same display format shows it in a grid:
// quoted literals lose their quotes and a zero form that shows no digit leaves the cell blank.
TEST_F(Informe, NumberMasksAreTheFieldsDisplayFormats)
{
    const struct {
        double valor;
        const char* mascara;
        const char* texto;
    } casos[] = {
        {12.4, "0 '€'", "12 €"},
        {3, "0 \"kg\"", "3 kg"},
        {0, "#,##0.00;-#,##0.00;##", ""},
        {0, "#,###.##", ""},
        {0, "0.000;-0.000;''", ""},
        {0, "0.00;-0.00;", "0,00"},
        {-0.001, "0.00;(0.00)", "0,00"},
    };
    for (const auto& c : casos) {
        const QString mascara = QString::fromUtf8(c.mascara);
        EXPECT_EQ(FormatoInforme::FormatearNumero(c.valor, mascara), QString::fromUtf8(c.texto))
            << c.valor << " " << c.mascara;
        EXPECT_EQ(FormatoInforme::FormatearValor(c.valor, mascara), QString::fromUtf8(c.texto))
            << c.valor << " " << c.mascara;
    }
}

// A value's text written into the storage of the last one is the text made anew, null values
// of every type (a typed null, as a NULL column gives it, an empty variant) included, whatever
// that storage held.
TEST_F(Informe, AValueWrittenInPlaceIsItsTextMadeAnew)
{
    const QVariant casos[] = {
        QVariant(),
        QVariant(QMetaType::fromType<double>()),
        QVariant(QMetaType::fromType<int>()),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(QMetaType::fromType<qlonglong>()),
        QVariant(QMetaType::fromType<QDateTime>()),
        QVariant(1234.5),
        QVariant(-0.001),
        QVariant(0.0),
        QVariant(42),
        QVariant(qlonglong(-7)),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("Nombre 25")),
        QVariant(true),
        QVariant(QDateTime(QDate(2026, 3, 7), QTime(0, 0))),
    };
    for (const char* mascara : {"", "#,##0.00"}) {
        for (const QVariant& valor : casos) {
            for (const QString& antes : {QString(), QStringLiteral("texto de antes")}) {
                QString texto = antes;
                FormatoInforme::FormatearValorEn(valor, QString::fromLatin1(mascara), texto);
                const QString esperado = FormatoInforme::FormatearValor(valor, QString::fromLatin1(mascara));
                EXPECT_EQ(texto, esperado) << valor.typeName() << " " << mascara;
                EXPECT_EQ(texto.isNull(), esperado.isNull()) << valor.typeName() << " " << mascara;
            }
        }
    }
}

// A record's value copied into the storage of another is that value, whatever each held: a
// double, a text or a whole number over another of its type or of any other, a typed null,
// nothing; and the type read in place is QVariant's own.
TEST_F(Informe, ARecordsValueCopiedInPlaceIsThatValue)
{
    const QVariant valores[] = {
        QVariant(2.5),
        QVariant(-0.0),
        QVariant(QMetaType::fromType<double>()),
        QVariant(QStringLiteral("Nombre 25")),
        QVariant(QStringLiteral("Obs 7")),
        QVariant(QString()),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(42),
        QVariant(7),
        QVariant(QMetaType::fromType<int>()),
        QVariant(qlonglong(1) << 40),
        QVariant(),
        QVariant(QDateTime(QDate(2026, 3, 7), QTime(10, 0))),
    };
    for (const QVariant& antes : valores) {
        for (const QVariant& valor : valores) {
            QVariant destino = antes;
            {
                const QVariant origen = valor; // gone after the copy: the copy holds its own
                FormatoInforme::CopiarValor(destino, origen);
            }
            EXPECT_EQ(destino.typeId(), valor.typeId()) << antes.typeName() << " " << valor.typeName();
            EXPECT_EQ(destino.isNull(), valor.isNull()) << antes.typeName() << " " << valor.typeName();
            EXPECT_EQ(destino, valor) << antes.typeName() << " " << valor.typeName();
            EXPECT_EQ(FormatoInforme::Tipo(destino), destino.typeId());
        }
        EXPECT_EQ(FormatoInforme::Tipo(antes), antes.typeId()) << antes.typeName();
    }
}

// ---- layout ------------------------------------------------------------------------------

// Page 1: header 10 + title 12 + column header 6 from the 10 mm margin, body to 279 (page
// footer 8 above the bottom margin) = 48 rows of 5 mm; later pages 50 rows.
TEST_F(Informe, PageBreaksFollowTheBandHeights)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 100, 1000);
    ds.Open();
    TInforme informe;
    CrearListadoVentas(informe, false);
    informe.SetDataSet(&ds);
    const QString pdf = carpeta.File(QStringLiteral("sin-grupos.pdf"));
    EXPECT_EQ(EjecutarInforme::Pdf(informe, pdf), 3);
    ComprobarConQpdf(pdf);
    const QStringList paginas = PaginasDeTexto(pdf);
    ASSERT_EQ(paginas.size(), 3);
    const int filas[] = {48, 50, 2};
    int siguiente = 1;
    for (int p = 0; p < 3; ++p) {
        const auto detalles = Detalles(paginas[p]);
        ASSERT_EQ(int(detalles.size()), filas[p]) << "página " << p + 1;
        for (const TLineaDetalle& d : detalles)
            EXPECT_EQ(d.Codigo, siguiente++);
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Página %1 de 3").arg(p + 1)));
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Código")));
    }
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Listado de ventas")));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("Listado de ventas")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Total general")));
    // The cursor is back where it was.
    EXPECT_EQ(ds.RecNo(), 1);
}

// A few hundred rows in groups: every row once and in order, group totals and counts right
// and printed after the group's last row, page totals adding up the rows of their own page,
// running totals, and the final total on the last page.
TEST_F(Informe, GroupedListingTotalsLandOnTheRightPages)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 330, 55);
    ds.Open();
    std::map<QString, double> porCliente;
    double total = 0;
    for (const TRecordValues& fila : ds.source) {
        porCliente[fila[1].toString()] += fila[3].toDouble();
        total += fila[3].toDouble();
    }
    TInforme informe;
    CrearListadoVentas(informe, true);
    informe.SetDataSet(&ds);
    EXPECT_TRUE(TInforme::DataSetEnUso(&ds));
    const QString pdf = carpeta.File(QStringLiteral("grupos.pdf"));
    const int n = EjecutarInforme::Pdf(informe, pdf);
    ComprobarConQpdf(pdf);
    const QStringList paginas = PaginasDeTexto(pdf);
    ASSERT_EQ(paginas.size(), n);
    const TResultadoHerramienta npages =
        EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf});
    EXPECT_EQ(QString::fromUtf8(npages.Salida).trimmed().toInt(), n);
    EXPECT_GE(n, 8);

    int siguiente = 1;
    double acumulado = 0, sumaPaginas = 0;
    std::map<QString, int> paginaUltimaFila, paginaTotal;
    for (int p = 0; p < n; ++p) {
        const QString& texto = paginas[p];
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(n)));
        double sumaPagina = 0;
        for (const TLineaDetalle& d : Detalles(texto)) {
            EXPECT_EQ(d.Codigo, siguiente);
            const double importe = ds.source[siguiente - 1][3].toDouble();
            EXPECT_NEAR(d.Importe, importe, 0.005);
            acumulado += importe;
            EXPECT_NEAR(d.Acumulado, acumulado, 0.005) << "fila " << d.Codigo;
            sumaPagina += importe;
            paginaUltimaFila[ds.source[siguiente - 1][1].toString()] = p;
            ++siguiente;
        }
        const auto pie = Importe(texto, QStringLiteral("Suma de la página"));
        ASSERT_TRUE(pie.has_value()) << "página " << p + 1;
        EXPECT_NEAR(*pie, sumaPagina, 0.005) << "página " << p + 1;
        sumaPaginas += *pie;
        for (const auto& [cliente, suma] : porCliente) {
            const auto t = Importe(texto, QStringLiteral("Total ") + cliente);
            if (t) {
                EXPECT_NEAR(*t, suma, 0.005) << cliente.toStdString();
                EXPECT_TRUE(texto.contains(QStringLiteral("55 reg.")));
                paginaTotal[cliente] = p;
            }
        }
        // A group header never stands alone at the bottom of a page.
        const QStringList lineas = texto.split(u'\n', Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < lineas.size(); ++i) {
            if (lineas[i].trimmed().startsWith(QStringLiteral(">> "))) {
                EXPECT_FALSE(lineas[i + 1].contains(QStringLiteral("Suma de la página")));
            }
        }
    }
    EXPECT_EQ(siguiente, 331);
    EXPECT_NEAR(sumaPaginas, total, 0.01);
    ASSERT_EQ(paginaTotal.size(), porCliente.size());
    for (const auto& [cliente, pagina] : paginaTotal) {
        EXPECT_GE(pagina, paginaUltimaFila[cliente]);
        EXPECT_LE(pagina, paginaUltimaFila[cliente] + 1);
    }
    const auto general = Importe(paginas.last(), QStringLiteral("Total general"));
    ASSERT_TRUE(general.has_value());
    EXPECT_NEAR(*general, total, 0.01);
    // Groups running on to a new page show their header again.
    int cabeceras = 0;
    for (const QString& p : paginas)
        cabeceras += int(p.count(QStringLiteral(">> Cliente")));
    EXPECT_GT(cabeceras, 6);
}

TEST_F(Informe, ErrorsStopTheRunBeforeAnyPage)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 10, 5);
    ds.Open();
    const struct {
        const char* campo;
        const char* expresion;
        const char* grupo;
    } casos[] = {{"NOEXISTE", "1", "CLIENTE"},
                 {"CODIGO", "1 +", "CLIENTE"},
                 {"CODIGO", "OTRO * 2", "CLIENTE"},
                 {"CODIGO", "1", "CLIENT"}};
    for (const auto& c : casos) {
        TInforme informe;
        informe.SetDataSet(&ds);
        informe.AgregarGrupo(QString::fromUtf8(c.grupo), 5, 5);
        TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
        detalle.Agregar<TCampoInforme>(0, 0, 20, 5, QString::fromUtf8(c.campo));
        detalle.Agregar<TExpresionInforme>(30, 0, 20, 5, QString::fromUtf8(c.expresion));
        const QString pdf = carpeta.File(QStringLiteral("error.pdf"));
        EXPECT_THROW(EjecutarInforme::Pdf(informe, pdf), EExpresionInforme) << c.expresion;
        EXPECT_FALSE(QFile::exists(pdf)) << c.expresion;
    }
}

// A run that fails half-way leaves no half-written PDF behind.
TEST_F(Informe, AFailedRunLeavesNoPdf)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 200, 50);
    ds.Open();
    TInforme informe;
    CrearListadoVentas(informe, true);
    informe.SetDataSet(&ds);
    TDataSet* datos = &ds;
    int vistas = 0; // the page-count pass goes through first: fail in the writing pass
    informe.Banda(TTipoBanda::Detalle)->AntesDeImprimir = [datos, &vistas](TBandaInforme&, bool&) {
        if (datos->FieldByName(QStringLiteral("CODIGO"))->AsInteger() == 150 && ++vistas == 2)
            throw std::runtime_error("fallo de lectura");
    };
    const QString pdf = carpeta.File(QStringLiteral("mitad.pdf"));
    EXPECT_THROW(EjecutarInforme::Pdf(informe, pdf), std::runtime_error);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The same rows with their columns in another order: a report must find each field again.
void CambiarOrdenColumnas(TMemoryDataSet& ds)
{
    ds.columns = {ds.columns[3], ds.columns[1], ds.columns[0], ds.columns[2]};
    for (TRecordValues& fila : ds.source)
        fila = {fila[3], fila[1], fila[0], fila[2]};
}

// A field finds its place in each run's record: the same report over a dataset whose columns
// come in another order prints the same values.
TEST_F(Informe, FieldsFindTheirPlaceInEachRun)
{
    TMemoryDataSet ventas, otroOrden;
    LlenarVentas(ventas, 3, 10);
    LlenarVentas(otroOrden, 3, 10);
    CambiarOrdenColumnas(otroOrden);
    TInforme informe;
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TCampoInforme>(0, 0, 20, 5, QStringLiteral("CODIGO"));
    detalle.Agregar<TCampoInforme>(30, 0, 40, 5, QStringLiteral("CLIENTE"));
    for (TMemoryDataSet* ds : {&ventas, &otroOrden}) {
        ds->Open();
        informe.SetDataSet(ds);
        const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
        ASSERT_EQ(doc.Paginas.size(), size_t(1));
        QStringList textos;
        for (const TElementoVectorial& e : doc.Paginas[0].Elementos)
            if (e.Tipo == TElementoVectorial::TTipo::Texto)
                textos.append(e.Texto);
        EXPECT_EQ(textos, (QStringList{"1", "Cliente A", "2", "Cliente A", "3", "Cliente A"}));
    }
}

// An expression of the run's date, time and title alone prints the same on every page, and a
// run of another date prints its own; one that reads a field of the variable's name (FECHA
// here), the page or the page count changes with them.
TEST_F(Informe, AnExpressionOfTheRunsDateIsEachRunsOwn)
{
    TInforme informe;
    informe.Titulo = QStringLiteral("Ventas");
    informe.AltoPagina = 60; // six rows a page
    TMemoryDataSet ventas;
    LlenarVentas(ventas, 14, 20);
    ventas.Open();
    informe.SetDataSet(&ventas);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TExpresionInforme>(0, 0, 60, 5, QStringLiteral("'Día ' + FECHA"));
    TBandaInforme& pie = informe.AgregarBanda(TTipoBanda::PiePagina, 8);
    pie.Agregar<TExpresionInforme>(0, 0, 90, 5, QStringLiteral("TITULO + ' ' + HORA + ' ' + DATE"));
    pie.Agregar<TExpresionInforme>(100, 0, 30, 5, QStringLiteral("STR(PAGINA) + '/' + STR(PAGINAS)"));
    QStringList dias;
    for (const TRecordValues& fila : ventas.source)
        dias << QStringLiteral("Día ") + FormatoInforme::FormatearValor(fila[2], QString());
    for (const QDateTime& fecha : {QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)),
                                   QDateTime(QDate(2027, 1, 2), QTime(18, 5))}) {
        informe.Fecha = fecha;
        const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
        ASSERT_EQ(doc.Paginas.size(), size_t(3));
        QStringList detalles;
        for (size_t p = 0; p < doc.Paginas.size(); ++p) {
            QStringList textos;
            for (const TElementoVectorial& e : doc.Paginas[p].Elementos) {
                if (e.Tipo == TElementoVectorial::TTipo::Texto)
                    textos << e.Texto;
            }
            ASSERT_GE(textos.size(), 2);
            EXPECT_EQ(textos.mid(textos.size() - 2),
                      (QStringList{QStringLiteral("Ventas ") + fecha.time().toString(QStringLiteral("hh:mm:ss")) +
                                       u' ' + fecha.date().toString(QStringLiteral("dd/MM/yyyy")),
                                   QStringLiteral("%1/3").arg(p + 1)}));
            detalles << textos.mid(0, textos.size() - 2);
        }
        EXPECT_EQ(detalles, dias);
    }
}

// Two texts are the same text as QString compares them, sharing their characters or not, told
// apart at their end or elsewhere.
TEST_F(Informe, TheSameTextIsQStringsEquality)
{
    const char* pares[][2] = {{"Nombre 1234", "Nombre 1235"}, {"Nombre 1234", "Nombre 1234"},
                              {"Xombre 1234", "Nombre 1234"}, {"Nombre", "Nombre 1"},
                              {"ab", "b"},                    {"a", "a"},
                              {"", ""}};
    for (const auto& par : pares) {
        const QString a = QString::fromUtf8(par[0]), b = QString::fromUtf8(par[1]);
        EXPECT_EQ(MismoTexto(a, b), a == b) << par[0] << " / " << par[1];
        EXPECT_TRUE(MismoTexto(a, QString(a)));
    }
    EXPECT_TRUE(MismoTexto(QString(), QStringLiteral("")));
}

// A total of a plain field reads it at its place, which each run finds again: the same report
// over rows whose columns stand in another order adds up the same field.
TEST_F(Informe, TotalsOfAFieldFindTheirPlaceInEachRun)
{
    TMemoryDataSet ventas, otroOrden;
    LlenarVentas(ventas, 7, 10);
    LlenarVentas(otroOrden, 7, 10);
    CambiarOrdenColumnas(otroOrden);
    double esperado = 0;
    for (const TRecordValues& fila : ventas.source)
        esperado += fila[3].toDouble();
    TInforme informe;
    TBandaInforme& resumen = informe.AgregarBanda(TTipoBanda::Resumen, 5);
    auto& suma = resumen.Agregar<TTotalInforme>(0, 0, 40, 5, TFuncionTotal::Suma, QStringLiteral(" importe "));
    auto& doble = resumen.Agregar<TTotalInforme>(50, 0, 40, 5, TFuncionTotal::Suma, QStringLiteral("IMPORTE * 2"));
    // Kept after the summary prints, to be read here.
    suma.ReiniciarAlImprimir = doble.ReiniciarAlImprimir = false;
    for (TMemoryDataSet* ds : {&ventas, &otroOrden}) {
        ds->Open();
        informe.SetDataSet(ds);
        TDestinoDocumento destino;
        informe.Generar(destino);
        EXPECT_NEAR(suma.Valor(TContextoInforme()).toDouble(), esperado, 1e-9);
        EXPECT_NEAR(doble.Valor(TContextoInforme()).toDouble(), 2 * esperado, 1e-9);
    }
}

// Every function of a total over a field of numbers, a whole number among the doubles.
TEST_F(Informe, TotalsOfAFieldGiveEachFunction)
{
    TMemoryDataSet ds;
    ds.columns = {{"IMPORTE", ftFloat, 0}};
    for (const QVariant& v : {QVariant(2.5), QVariant(-1.25), QVariant(10.0), QVariant(4)})
        ds.source.append(QVariantList{v});
    ds.Open();
    const struct {
        TFuncionTotal funcion;
        double esperado;
    } casos[] = {{TFuncionTotal::Suma, 15.25},  {TFuncionTotal::Media, 15.25 / 4},
                 {TFuncionTotal::Minimo, -1.25}, {TFuncionTotal::Maximo, 10.0},
                 {TFuncionTotal::Cuenta, 4}};
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& resumen = informe.AgregarBanda(TTipoBanda::Resumen, 5);
    std::vector<TTotalInforme*> totales;
    for (const auto& c : casos) {
        totales.push_back(&resumen.Agregar<TTotalInforme>(0, 0, 40, 5, c.funcion, QStringLiteral("IMPORTE")));
        totales.back()->ReiniciarAlImprimir = false;
    }
    TDestinoDocumento destino;
    informe.Generar(destino);
    for (size_t i = 0; i < totales.size(); ++i)
        EXPECT_DOUBLE_EQ(totales[i]->Valor(TContextoInforme()).toDouble(), casos[i].esperado) << i;
}

// A text's lines and their widths are kept from the band's height to its drawing; a value
// printed again in another font (a row made bold before it prints) is measured again, so a
// right-aligned value keeps its right edge.
TEST_F(Informe, AValueInAnotherFontIsMeasuredAgain)
{
    // The font of each record: its style, its size or its name changed by the band's
    // AntesDeImprimir, or the same as the record before.
    const struct {
        const char* nombre;
        int tamano;
        TFontStyles estilo;
    } fuentes[] = {
        {"Arial", 10, 0},
        {"Arial", 10, TFontStyle::fsBold},
        {"Arial", 10, 0},
        {"Arial", 12, 0},
        {"Arial", 12, 0},
        {"Courier New", 12, 0},
        {"Courier New", 12, TFontStyle::fsItalic},
        {"Arial", 8, TFontStyle::fsBold | TFontStyle::fsItalic},
    };
    TMemoryDataSet ds;
    ds.columns = {{"TEXTO", ftString, 30}};
    for (size_t i = 0; i < std::size(fuentes); ++i)
        ds.source.append({QStringLiteral("Mmm 1.234,50")});
    ds.Open();
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    auto& valor = detalle.Agregar<TCampoInforme>(0, 0, 60, 5, QStringLiteral("TEXTO"));
    valor.AjusteLinea = valor.Estirar = true;
    valor.Alineacion = TAlineacion::Derecha;
    size_t registro = 0;
    detalle.AntesDeImprimir = [&](TBandaInforme&, bool&) {
        const auto& f = fuentes[registro++ % std::size(fuentes)];
        valor.Fuente.Nombre = QString::fromLatin1(f.nombre);
        valor.Fuente.Tamano = f.tamano;
        valor.Fuente.Estilo = f.estilo;
    };
    const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
    ASSERT_EQ(doc.Paginas.size(), size_t(1));
    std::vector<double> x;
    for (const TElementoVectorial& e : doc.Paginas[0].Elementos)
        if (e.Tipo == TElementoVectorial::TTipo::Texto)
            x.push_back(e.X1);
    ASSERT_EQ(x.size(), std::size(fuentes));
    const QString texto = QStringLiteral("Mmm 1.234,50");
    const double derecha = informe.MargenIzquierdo + 60;
    for (size_t i = 0; i < x.size(); ++i) {
        const auto& f = fuentes[i];
        EXPECT_NEAR(x[i], derecha - TRenderizadorPagina::AnchoTextoMM(texto, QString::fromLatin1(f.nombre), f.tamano, f.estilo), 1e-9)
            << i;
    }
    EXPECT_GT(x[0] - x[1], 0.2);    // bold is wider
    EXPECT_GT(x[2] - x[3], 0.2);    // and a larger size
    EXPECT_GT(x[4] - x[5], 0.2);    // and Courier's wide characters
}

// A destination of pages only is given no rows of cells; the data exports still are.
TEST_F(Informe, OnlyDestinationsThatTakeRowsAreGivenThem)
{
    class TContarFilas : public TDestinoInforme
    {
    public:
        explicit TContarFilas(bool recibe)
            : FRecibe(recibe)
        {
        }
        void Fila(TTipoBanda, const std::vector<TCeldaInforme>& celdas) override { Celdas += int(celdas.size()); }
        bool RecibeFilas() const override { return FRecibe; }
        int Celdas = 0;

    private:
        bool FRecibe;
    };
    TMemoryDataSet ventas;
    LlenarVentas(ventas, 4, 10);
    ventas.Open();
    TInforme informe;
    informe.SetDataSet(&ventas);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TCampoInforme>(0, 0, 20, 5, QStringLiteral("CODIGO"));
    detalle.Agregar<TCampoInforme>(30, 0, 40, 5, QStringLiteral("CLIENTE"));
    TContarFilas todas(true), ninguna(false);
    informe.Generar(todas);
    informe.Generar(ninguna);
    EXPECT_EQ(todas.Celdas, 8);
    EXPECT_EQ(ninguna.Celdas, 0);
    EXPECT_FALSE(TDestinoPdf(carpeta.File(QStringLiteral("x.pdf"))).RecibeFilas());
    EXPECT_TRUE(TDestinoCsv(carpeta.File(QStringLiteral("x.csv"))).RecibeFilas());
}

TEST_F(Informe, BeforePrintSkipsBandsAndTextIsCutAtItsBox)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 10, 100);
    ds.Open();
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TCampoInforme>(0, 0, 20, 5, QStringLiteral("CODIGO"));
    detalle.Agregar<TEtiquetaInforme>(30, 0, 8, 5, QStringLiteral("ABCDEFGHIJKL"));
    TDataSet* datos = &ds;
    detalle.AntesDeImprimir = [datos](TBandaInforme&, bool& imprimir) {
        imprimir = datos->FieldByName(QStringLiteral("CODIGO"))->AsInteger() % 2 == 0;
    };
    TBandaInforme& resumen = informe.AgregarBanda(TTipoBanda::Resumen, 5);
    resumen.Agregar<TTotalInforme>(0, 0, 20, 5, TFuncionTotal::Cuenta, QString());
    const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
    ASSERT_EQ(doc.Paginas.size(), size_t(1));
    QStringList textos;
    for (const TElementoVectorial& e : doc.Paginas[0].Elementos) {
        if (e.Tipo == TElementoVectorial::TTipo::Texto)
            textos.append(e.Texto);
    }
    // Rows 2,4..10, each with the label cut to 8 mm (at 10 points "ABC" takes 7,25 mm in
    // Helvetica's metrics, "ABCD" 9,80 mm); then the count of printed rows.
    EXPECT_EQ(textos.count(QStringLiteral("ABC")), 5) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos.mid(0, 2), (QStringList{QStringLiteral("2"), QStringLiteral("ABC")}));
    EXPECT_EQ(textos.last(), QStringLiteral("5"));
}

TEST_F(Informe, WrappedTextsBreakAtBlanksAndLongWordsAtTheirCharacters)
{
    const TFuenteInforme fuente; // 10 points: "ABC" 7,25 mm, "ABCD" 9,80 mm
    struct Caso {
        QString texto;
        double ancho;
        QStringList lineas;
    };
    const Caso casos[] = {
        {QStringLiteral("ABC ABC ABC"), 16, {QStringLiteral("ABC ABC"), QStringLiteral("ABC")}},
        {QStringLiteral("ABCDEFGHIJKL"), 8,
         {QStringLiteral("ABC"), QStringLiteral("DEF"), QStringLiteral("GHI"),
          QStringLiteral("JKL")}},
        {QStringLiteral("A\r\nB  C"), 50, {QStringLiteral("A"), QStringLiteral("B C")}},
        {QString(), 50, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TTextoInforme::PartirLineas(c.texto, fuente, c.ancho), c.lineas)
            << c.texto.toStdString();
}

// Widths are added up from the characters' advances where the font neither joins nor combines
// them: the same figure as the font engine's measure of the whole text, in every style, and
// texts in other scripts measured whole.
TEST_F(Informe, TextWidthsEqualTheFontEnginesMeasure)
{
    const QString textos[] = {
        QStringLiteral("Nombre 12345"), QStringLiteral("office fifty flat ffl Th AV To"),
        QStringLiteral("Ñandú, pingüino: áéíóú ÁÉÍÓÚ ç €1.234,50 ºª ¿¡"),
        QStringLiteral("“quoted” — dash… ‰ ™"), QStringLiteral("Ελληνικά ˥˩ אבג عربي"),
        QStringLiteral("e\u0301 combining"), QString()};
    for (const QString& nombre : {QStringLiteral("Arial"), QStringLiteral("Courier New")}) {
        for (TFontStyles estilo : {TFontStyles(0), TFontStyles(TFontStyle::fsBold),
                                   TFontStyles(TFontStyle::fsBold | TFontStyle::fsItalic)}) {
            const QFontMetricsF motor(TRenderizadorPagina::Fuente(nombre, estilo, 1000));
            for (const QString& texto : textos)
                EXPECT_DOUBLE_EQ(TRenderizadorPagina::AnchoTextoMM(texto, nombre, 10, estilo),
                                 motor.horizontalAdvance(texto) / 1000.0 * 10 * 25.4 / 72.0)
                    << nombre.toStdString() << " " << int(estilo) << " " << texto.toStdString();
        }
    }
}

// A text that is one line as it stands (single blanks inside it, none at its ends, no line
// break) is measured as AnchoMM measures it, in the same pass as the test; any other text is
// not one line. A blank and two blanks at every place of a value, other scripts, a tab.
TEST_F(Informe, AOneLineTextIsMeasuredAsAnyText)
{
    struct Caso {
        QString texto;
        bool unaLinea;
    };
    std::vector<Caso> casos = {
        {QStringLiteral("Nombre 25"), true},         {QStringLiteral("37,8125"), true},
        {QStringLiteral("A"), true},                 {QStringLiteral("Ñandú pingüino €"), true},
        {QStringLiteral("a\tb"), true},              {QStringLiteral("“quoted” — dash"), true},
        {QStringLiteral("office fifty"), true},      {QStringLiteral("Ελληνικά x"), true},
        {QString(), false},                          {QStringLiteral(" "), false},
        {QStringLiteral("A\nB"), false},             {QStringLiteral("A\rB"), false},
        {QStringLiteral("x\n"), false},              {QStringLiteral("Ñandú  x"), false},
        // The edges of the ASCII table: its last character, DEL, a control, the first beyond.
        {QStringLiteral("~ ~"), true},               {QStringLiteral("a\u007Fb"), true},
        {QStringLiteral("a\u0001b"), true},          {QStringLiteral("x \u0080"), true},
        {QStringLiteral("x \tb"), true},
    };
    const QString valor = QStringLiteral("Obs 12345");
    for (qsizetype i = 0; i <= valor.size(); ++i) {
        const bool entreLetras = i > 0 && i < valor.size() && valor[i - 1] != u' ' && valor[i] != u' ';
        casos.push_back({QString(valor).insert(i, u' '), entreLetras});
        casos.push_back({QString(valor).insert(i, QStringLiteral("  ")), false});
    }
    // Every printable ASCII character, many times over: the sum of their advances stays
    // exact, however long the text.
    QString ascii;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        ascii.append(QChar(c));
    casos.push_back({(ascii + u' ').repeated(40) + ascii, true});
    for (const QString& nombre : {QStringLiteral("Arial"), QStringLiteral("Courier New")}) {
        for (TFontStyles estilo : {TFontStyles(0), TFontStyles(TFontStyle::fsBold)}) {
            const TMedidaTexto medida(nombre, 10, estilo);
            for (const Caso& c : casos)
                EXPECT_EQ(medida.AnchoLineaMM(c.texto), c.unaLinea ? medida.AnchoMM(c.texto) : -1.0)
                    << nombre.toStdString() << " " << int(estilo) << " [" << c.texto.toStdString() << "]";
        }
    }
}

TEST_F(Informe, ALineThatFitsStaysWholeAndBlanksAreSingled)
{
    const TFuenteInforme fuente; // 10 points: "ABC" 7,25 mm
    struct Caso {
        QString texto;
        QStringList lineas;
    };
    const Caso casos[] = {
        {QStringLiteral("ABC ABC"), {QStringLiteral("ABC ABC")}},
        {QStringLiteral(" ABC  ABC "), {QStringLiteral("ABC ABC")}},
        {QStringLiteral("ABC\nABC"), {QStringLiteral("ABC"), QStringLiteral("ABC")}},
        {QStringLiteral("   "), {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TTextoInforme::PartirLineas(c.texto, fuente, 50), c.lineas)
            << c.texto.toStdString();
}

// A stretching wrapped value prints every line under the first and pushes the next row
// down; one that does not stretch shows what fits in its box.
TEST_F(Informe, WrappedValuesStretchTheirBand)
{
    TMemoryDataSet ds;
    ds.columns = {{"CODIGO", ftInteger, 0}, {"TEXTO", ftString, 100}};
    ds.source.append({1, QStringLiteral("ABC ABC ABC ABC ABC")});
    ds.source.append({2, QStringLiteral("ABC")});
    ds.Open();
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TCampoInforme>(0, 0, 20, 5, QStringLiteral("CODIGO"));
    auto& estirado = detalle.Agregar<TCampoInforme>(30, 0, 16, 5, QStringLiteral("TEXTO"));
    estirado.AjusteLinea = estirado.Estirar = true;
    const double linea = TTextoInforme::AltoLinea(estirado.Fuente);
    auto& fijo = detalle.Agregar<TCampoInforme>(60, 0, 8, linea * 2, QStringLiteral("TEXTO"));
    fijo.AjusteLinea = true;
    const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
    ASSERT_EQ(doc.Paginas.size(), size_t(1));
    std::map<double, QStringList> porColumna;
    std::map<QString, double> altura;
    for (const TElementoVectorial& e : doc.Paginas[0].Elementos) {
        if (e.Tipo != TElementoVectorial::TTipo::Texto)
            continue;
        porColumna[std::round(e.X1)] << e.Texto;
        if (std::round(e.X1) == informe.MargenIzquierdo)
            altura[e.Texto] = e.Y1;
    }
    const double x0 = informe.MargenIzquierdo;
    EXPECT_EQ(porColumna[x0 + 30], (QStringList{QStringLiteral("ABC ABC"),
                                                QStringLiteral("ABC ABC"), QStringLiteral("ABC"),
                                                QStringLiteral("ABC")}));
    // The box of two lines shows two words of the first row.
    EXPECT_EQ(porColumna[x0 + 60], (QStringList{QStringLiteral("ABC"), QStringLiteral("ABC"),
                                                QStringLiteral("ABC")}));
    EXPECT_NEAR(altura[QStringLiteral("2")] - altura[QStringLiteral("1")], 2 * linea + 5, 1e-6);
}

// A stretching value's text is made for its band's height and drawn from there, and made
// again once its record or its band changed: a mask changed before each row, a group footer's
// last record of the group, an expression of the page drawn on the page its row moved to.
TEST_F(Informe, AStretchingTextIsMadeAgainWhenItsRecordOrItsBandChanged)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 30, 10);
    ds.Open();
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& grupo = informe.AgregarGrupo(QStringLiteral("CLIENTE"), 5, 5);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 20);
    const auto estirado = [](TTextoInforme& t) -> TTextoInforme& {
        t.AjusteLinea = t.Estirar = true;
        return t;
    };
    auto& importe = estirado(detalle.Agregar<TCampoInforme>(40, 0, 30, 5, QStringLiteral("IMPORTE")));
    estirado(detalle.Agregar<TExpresionInforme>(100, 0, 30, 5, QStringLiteral("'p' + STR(PAGINA)")));
    estirado(grupo.Pie->Agregar<TCampoInforme>(150, 0, 30, 5, QStringLiteral("CODIGO")));
    const QString mascaras[] = {QStringLiteral("0.00"), QStringLiteral("0.0")};
    int registro = 0;
    detalle.AntesDeImprimir = [&](TBandaInforme&, bool&) { importe.Formato = mascaras[registro++ % 2]; };
    const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
    ASSERT_GT(doc.Paginas.size(), size_t(1));
    std::map<int, QStringList> porColumna;
    for (size_t p = 0; p < doc.Paginas.size(); ++p) {
        for (const TElementoVectorial& e : doc.Paginas[p].Elementos) {
            if (e.Tipo != TElementoVectorial::TTipo::Texto)
                continue;
            const int columna = int(std::round(e.X1 - informe.MargenIzquierdo));
            porColumna[columna >= 100 ? columna : 40] << e.Texto;
            if (columna == 100) {
                EXPECT_EQ(e.Texto, QStringLiteral("p%1").arg(p + 1));
            }
        }
    }
    QStringList importes;
    for (int i = 0; i < 30; ++i)
        importes << FieldText::FormatFloat(mascaras[i % 2], ds.source[i][3].toDouble());
    EXPECT_EQ(porColumna[40], importes);
    EXPECT_EQ(porColumna[100].size(), 30);
    EXPECT_EQ(porColumna[150], (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
}

// A number's text is written into the storage of the one before it: the lines of each value
// are its own, for values of one line and of several, texts of the same length one after
// another, and the same value twice.
TEST_F(Informe, EachStretchingNumberBreaksIntoItsOwnLines)
{
    const double valores[] = {1111111.11, 2222222.22, 5.5, 3333333.33, 3333333.33, 7.25, 4444444.44, 0};
    TMemoryDataSet ds;
    ds.columns = {{"IMPORTE", ftFloat, 0}};
    for (const double v : valores)
        ds.source.append(QVariantList{v});
    ds.Open();
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    auto& importe = detalle.Agregar<TCampoInforme>(0, 0, 12, 5, QStringLiteral("IMPORTE"));
    importe.Formato = QStringLiteral("#,##0.00");
    importe.AjusteLinea = importe.Estirar = true;
    QStringList esperadas;
    bool variasLineas = false;
    for (const double v : valores) {
        const QStringList lineas =
            TTextoInforme::PartirLineas(FieldText::FormatFloat(importe.Formato, v), importe.Fuente, importe.Ancho);
        variasLineas = variasLineas || lineas.size() > 1;
        esperadas << lineas;
    }
    ASSERT_TRUE(variasLineas);
    EXPECT_EQ(TextosDibujados(EjecutarInforme::Documento(informe)), esperadas);
}

// Each record's values go into the storage of the record before the one before: doubles over
// doubles, nulls (typed or not) over numbers and numbers over nulls, texts and whole numbers
// print as a plain read of the dataset gives them, and the totals add up what was read.
TEST_F(Informe, RecordsOfNullsAndNumbersPrintAsTheyAreRead)
{
    const QVariant nulo = QVariant(QMetaType::fromType<double>());
    TMemoryDataSet ds;
    ds.columns = {{"CODIGO", ftInteger, 0}, {"NOMBRE", ftString, 30}, {"IMPORTE", ftFloat, 0}};
    ds.source = {{1, QStringLiteral("uno"), 1.5},        {2, QVariant(), nulo},
                 {3, QStringLiteral("tres"), 2.25},      {4, QStringLiteral("cuatro"), QVariant()},
                 {QVariant(), QStringLiteral(""), -0.5}, {6, QStringLiteral("seis"), 1e6},
                 {7, QStringLiteral("siete"), nulo},     {8, QStringLiteral("ocho"), 0.0}};
    ds.Open();
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    for (const char* campo : {"CODIGO", "NOMBRE", "IMPORTE"})
        detalle.Agregar<TCampoInforme>(0, 0, 40, 5, QString::fromLatin1(campo));
    TBandaInforme& resumen = informe.AgregarBanda(TTipoBanda::Resumen, 5);
    resumen.Agregar<TTotalInforme>(0, 0, 40, 5, TFuncionTotal::Suma, QStringLiteral("IMPORTE"));
    QStringList esperados;
    double suma = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (const char* campo : {"CODIGO", "NOMBRE", "IMPORTE"}) {
            const QString texto = FormatoInforme::FormatearValor(ds.FieldByName(QString::fromLatin1(campo))->Value(), {});
            if (!texto.isEmpty())
                esperados << texto;
        }
        suma += ds.FieldByName(QStringLiteral("IMPORTE"))->Value().toDouble();
    }
    esperados << FormatoInforme::FormatearValor(suma, {});
    EXPECT_EQ(TextosDibujados(EjecutarInforme::Documento(informe)), esperados);
}

// ---- destinations ------------------------------------------------------------------------

TEST_F(Informe, CsvQuotesSeparatorsQuotesAndLineBreaks)
{
    TMemoryDataSet ds;
    ds.columns = {{"NOMBRE", ftString, 40}, {"IMPORTE", ftFloat, 0}};
    ds.source = {{QStringLiteral("Ferretería; S.L."), 1234.5},
                 {QStringLiteral("Dice \"hola\""), -2.0},
                 {QStringLiteral("dos\nlíneas"), 0.0}};
    ds.Open();
    TInforme informe;
    informe.SetDataSet(&ds);
    TBandaInforme& columnas = informe.AgregarBanda(TTipoBanda::CabeceraColumnas, 5);
    columnas.Agregar<TEtiquetaInforme>(50, 0, 30, 5, QStringLiteral("Importe"));
    columnas.Agregar<TEtiquetaInforme>(0, 0, 40, 5, QStringLiteral("Nombre"));
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TCampoInforme>(0, 0, 40, 5, QStringLiteral("NOMBRE"));
    detalle.Agregar<TCampoInforme>(50, 0, 30, 5, QStringLiteral("IMPORTE")).Formato =
        QStringLiteral("#,##0.00");
    informe.AgregarBanda(TTipoBanda::PiePagina, 5)
        .Agregar<TExpresionInforme>(0, 0, 30, 5, QStringLiteral("STR(PAGINA)"));
    const QString csv = carpeta.File(QStringLiteral("listado.csv"));
    EjecutarInforme::Csv(informe, csv);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray esperado = "\xEF\xBB\xBF"
                                "Nombre;Importe\r\n"
                                "\"Ferreter\xC3\xAD"
                                "a; S.L.\";1.234,50\r\n"
                                "\"Dice \"\"hola\"\"\";-2,00\r\n"
                                "\"dos\nl\xC3\xAD"
                                "neas\";0,00\r\n";
    EXPECT_EQ(f.readAll(), esperado);
    EXPECT_THROW(EjecutarInforme::Csv(informe, QStringLiteral("/nonexistent-folder/x.csv")),
                 std::runtime_error);
}

TEST_F(Informe, XlsxKeepsNumbersAsNumbers)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 20, 10);
    ds.Open();
    TInforme informe;
    CrearListadoVentas(informe, true);
    informe.SetDataSet(&ds);
    const QString xlsx = carpeta.File(QStringLiteral("listado.xlsx"));
    EjecutarInforme::Xlsx(informe, xlsx);
    // The sheet as stored in the workbook (a zip archive), read with Python's standard library.
    const TResultadoHerramienta r =
        EjecutarHerramienta(QStringLiteral("python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                                            "print(z.read('xl/worksheets/sheet1.xml').decode()); "
                                            "print(z.read('xl/sharedStrings.xml').decode())"),
                             xlsx});
    ASSERT_EQ(r.Codigo, 0);
    const QString xml = QString::fromUtf8(r.Salida);
    // Row 1 the title, row 2 the column headers, row 3 the first group header, row 4 the first
    // record: code 1 and its amount as numbers.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A4\" s=\""))) << xml.left(2000).toStdString();
    EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral(R"(<c r="A4" s="\d+"><v>1</v>)"))));
    const double importe1 = ds.source[0][3].toDouble();
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>%1</v>").arg(importe1)));
    EXPECT_TRUE(xml.contains(QStringLiteral("Listado de ventas")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Total Cliente A")));
    EXPECT_FALSE(xml.contains(QStringLiteral("Suma de la página")));
}

TEST_F(Informe, StreamedPdfEqualsTheDocumentWrittenWhole)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 120, 40);
    ds.Open();
    TInforme informe;
    CrearListadoVentas(informe, true);
    informe.SetDataSet(&ds);
    const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
    TPdfVectorialWriter entero;
    doc.EscribirEnPdf(entero);
    const QString a = carpeta.File(QStringLiteral("entero.pdf"));
    entero.SaveToFile(a);
    const QString b = carpeta.File(QStringLiteral("flujo.pdf"));
    EXPECT_EQ(EjecutarInforme::Pdf(informe, b), int(doc.Paginas.size()));
    ComprobarConQpdf(b);
    EXPECT_EQ(PaginasDeTexto(a), PaginasDeTexto(b));

    // A streamed writer keeps only the page being drawn.
    TPdfVectorialWriter w;
    w.BeginFile(carpeta.File(QStringLiteral("tres.pdf")));
    for (int i = 0; i < 3; ++i) {
        w.BeginPage(210, 297);
        w.DrawText(10, 10, QStringLiteral("Página %1").arg(i + 1));
        EXPECT_EQ(w.PageCount(), 1);
        EXPECT_EQ(w.PagesWritten(), i);
    }
    w.EndFile();
    EXPECT_FALSE(w.Streaming());
    EXPECT_EQ(PaginasDeTexto(carpeta.File(QStringLiteral("tres.pdf"))).size(), 3);
    EXPECT_THROW(w.BeginFile(QStringLiteral("/nonexistent-folder/x.pdf")), std::runtime_error);
}

// A PDF destination has each page's steps recorded as the run draws them and written on a
// thread of its own: its file is the one the recorded pages replayed into a streamed writer on
// one thread give, byte for byte, for listings of many
// texts with page counts, page totals, repeated group headers, lines, boxes, pictures, barcodes
// and wrapped values that stretch their band.
TEST_F(Informe, APdfWrittenAsItsPagesAreDrawnEqualsTheirReplay)
{
    const auto barras = [](const QString& texto) {
        QImage m(4 + 4 * int(texto.size()), 1, QImage::Format_RGB32);
        m.fill(Qt::white);
        for (int i = 0; i < texto.size(); ++i)
            m.setPixel(1 + 4 * i, 0, qRgb(0, 0, 0));
        return m;
    };
    QImage logotipo(8, 4, QImage::Format_RGB32);
    logotipo.fill(qRgb(200, 30, 30));
    struct TCaso {
        int Filas, PorCliente;
        bool Grupo, Extras;
    };
    for (const TCaso& c : {TCaso{0, 10, true, false}, TCaso{1, 1, false, false},
                           TCaso{400, 37, true, false}, TCaso{250, 20, true, true}}) {
        TMemoryDataSet ds;
        LlenarVentas(ds, c.Filas, c.PorCliente);
        ds.Open();
        TInforme informe;
        CrearListadoVentas(informe, c.Grupo);
        informe.SetDataSet(&ds);
        if (c.Extras) {
            TBandaInforme* cabecera = informe.Banda(TTipoBanda::CabeceraPagina);
            cabecera->Agregar<TImagenInforme>(100, 0, 8, 4, logotipo);
            auto& caja = cabecera->Agregar<TFiguraInforme>(0, 8, 190, 2, TFiguraInforme::TForma::Rectangulo);
            caja.EstiloRelleno = TBrushStyle::bsSolid;
            caja.ColorRelleno = 0xC0C0C0;
            informe.Banda(TTipoBanda::PiePagina)
                ->Agregar<TCodigoBarrasInforme>(160, 1, 30, 6, QStringLiteral("STR(PAGINA)"), barras);
            auto& nota = informe.Banda(TTipoBanda::Detalle)
                             ->Agregar<TExpresionInforme>(25, 0, 14, 5, QStringLiteral("CLIENTE + ' de ' + STR(CODIGO)"));
            nota.AjusteLinea = nota.Estirar = true;
        }
        const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
        const QString replay = carpeta.File(QStringLiteral("replay.pdf"));
        TPdfVectorialWriter w;
        w.BeginFile(replay);
        for (const TPaginaVectorial& pagina : doc.Paginas)
            TDocumentoVectorial::EscribirPaginaEnPdf(pagina, w, doc.DPI);
        w.EndFile();
        const QString directo = carpeta.File(QStringLiteral("directo.pdf"));
        EXPECT_EQ(EjecutarInforme::Pdf(informe, directo), int(doc.Paginas.size())) << c.Filas;
        QFile a(replay), b(directo);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = b.readAll();
        EXPECT_TRUE(a.readAll() == bytes) << c.Filas << " rows";
        EXPECT_GT(bytes.count(" Tj ET"), qsizetype(c.Filas)) << c.Filas;
        ComprobarConQpdf(directo);
    }
    // A copy of a page drawn straight into a writer keeps its own steps.
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    TPaginaVectorial directa;
    directa.EscribirDirectoEn(w, 150);
    directa.Texto(10, 10, QStringLiteral("uno"));
    TPaginaVectorial copia = directa;
    copia.Texto(10, 20, QStringLiteral("dos"));
    EXPECT_TRUE(directa.Directa());
    EXPECT_FALSE(copia.Directa());
    EXPECT_TRUE(directa.Elementos.empty());
    ASSERT_EQ(copia.Elementos.size(), size_t(1));
    EXPECT_EQ(copia.Elementos[0].Texto, QStringLiteral("dos"));
    EXPECT_EQ(w.Page(0).Lines().size(), 1);
}

namespace
{
QByteArray Bytes(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The writing thread of a PDF destination: pages handed over whole (clipped texts measured on
// the run's thread, fonts changed and kept from page to page, more pages than wait at a time)
// give the file the writer gives on one thread; a write the device refuses comes back as the
// writer's own error; a destination given up midway stops its thread and leaves no file.
TEST_F(Informe, APdfDestinationWritesOnItsOwnThread)
{
    // More pages than the destination keeps at a time (32), so pages written are used again.
    std::vector<TPaginaVectorial> paginas(40);
    for (int i = 0; i < int(paginas.size()); ++i) {
        TPaginaVectorial& p = paginas[size_t(i)];
        if (i % 3 == 0)
            p.CambiarFuente(i % 2 ? QStringLiteral("Courier New") : QString(), 8 + i, clBlack,
                            i % 2 ? TFontStyles(TFontStyle::fsBold) : TFontStyles(0));
        for (int f = 0; f < 40; ++f) {
            const QString texto =
                QStringLiteral("Línea %1 de la página %2, más larga que su caja").arg(f).arg(i);
            p.Texto(10, 10 + f * 6, texto, f % 2 ? 25.0 + f : 0);
            p.Texto(150, 10 + f * 6, texto, 0.01); // its first character, clipped
        }
        p.Texto(100, 10, QString(), 5); // nothing
        p.Linea(10, 5, 200, 5, 2, TColor(0x0000FF), TPenStyle::psDot);
        p.CambiarFuente(QString(), 0, TColor(0xFF0000), TFontStyle::fsItalic);
        p.Texto(10, 280, QStringLiteral("Pie %1").arg(i));
    }
    const QString replay = carpeta.File(QStringLiteral("replay.pdf"));
    TPdfVectorialWriter w;
    w.BeginFile(replay);
    for (const TPaginaVectorial& p : paginas)
        TDocumentoVectorial::EscribirPaginaEnPdf(p, w, 150);
    w.EndFile();
    TInforme informe;
    const QString hilo = carpeta.File(QStringLiteral("hilo.pdf"));
    TDestinoPdf destino(hilo);
    destino.Comenzar(informe);
    for (const TPaginaVectorial& p : paginas)
        destino.Pagina(p);
    destino.Terminar();
    const QByteArray bytes = Bytes(hilo);
    EXPECT_TRUE(bytes == Bytes(replay));
    EXPECT_EQ(bytes.count(" re W n "), qsizetype(paginas.size()) * 60);
    ComprobarConQpdf(hilo);

    // A destination given up after its first pages, or before any, leaves nothing behind.
    for (const int hechas : {0, 1, 9, 35}) {
        const QString dejado = carpeta.File(QStringLiteral("dejado.pdf"));
        {
            TDestinoPdf d(dejado);
            d.Comenzar(informe);
            for (int i = 0; i < hechas; ++i)
                d.Pagina(paginas[size_t(i)]);
        }
        EXPECT_FALSE(QFile::exists(dejado)) << hechas;
    }

    const QString lleno = QStringLiteral("/dev/full");
    if (!QFileInfo(lleno).exists())
        GTEST_SKIP() << "no /dev/full here";
    std::string esperado;
    try {
        TPdfVectorialWriter uno;
        uno.BeginFile(lleno);
        for (const TPaginaVectorial& p : paginas)
            TDocumentoVectorial::EscribirPaginaEnPdf(p, uno, 150);
        uno.EndFile();
    } catch (const std::runtime_error& e) {
        esperado = e.what();
    }
    ASSERT_FALSE(esperado.empty());
    try {
        TDestinoPdf d(lleno);
        d.Comenzar(informe);
        for (const TPaginaVectorial& p : paginas)
            d.Pagina(p);
        d.Terminar();
        ADD_FAILURE() << "no error writing to " << lleno.toStdString();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), esperado);
    }
    EXPECT_TRUE(QFileInfo(lleno).exists());
}

TEST_F(Informe, PrinterGetsTheSamePages)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 60, 30);
    ds.Open();
    TInforme informe;
    CrearListadoVentas(informe, true);
    informe.SetDataSet(&ds);
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = carpeta.File(QStringLiteral("impresora.pdf"));
    impresora.setOutputFileName(pdf);
    ASSERT_TRUE(EjecutarInforme::Imprimir(informe, impresora));
    const QStringList paginas = PaginasDeTexto(pdf);
    ASSERT_EQ(paginas.size(), informe.Paginas());
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Listado de ventas")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Total general")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Página 1 de %1").arg(informe.Paginas())));
}

// ---- screen ------------------------------------------------------------------------------

TEST_F(Informe, FirstPageRenderedToPngForALook)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 80, 30);
    ds.Open();
    TInforme informe;
    CrearListadoVentas(informe, true);
    informe.SetDataSet(&ds);
    TBandaInforme* pie = informe.Banda(TTipoBanda::PiePagina);
    auto& codigo = pie->Agregar<TCodigoBarrasInforme>(
        160, 1, 30, 6, QStringLiteral("STR(PAGINA)"), [](const QString& texto) {
            // A stand-in symbology: a start bar, then one wide or narrow bar per digit.
            QImage m(4 + 4 * int(texto.size()), 1, QImage::Format_RGB32);
            m.fill(Qt::white);
            m.setPixel(0, 0, qRgb(0, 0, 0));
            for (int i = 0; i < texto.size(); ++i) {
                for (int k = 0; k < (texto[i].digitValue() % 2 ? 2 : 1); ++k)
                    m.setPixel(3 + 4 * i + k, 0, qRgb(0, 0, 0));
            }
            return m;
        });
    Q_UNUSED(codigo);
    const TDocumentoVectorial doc = EjecutarInforme::Documento(informe);
    const QImage imagen = TRenderizadorPagina::Imagen(doc.Paginas[0], 100, doc.DPI);
    const QString png = CarpetaResultados() + QStringLiteral("/informe-pagina1.png");
    ASSERT_TRUE(imagen.save(png));
    std::cout << "Página 1 del listado: " << png.toStdString() << std::endl;
    EXPECT_EQ(imagen.width(), qRound(210 / 25.4 * 100));
    // Ink where the header's line runs (17.5 mm from the top), none in the right margin.
    int gris = 255;
    for (int y = qRound(16.5 / 25.4 * 100); y <= qRound(18.5 / 25.4 * 100); ++y)
        gris = qMin(gris, qGray(imagen.pixel(qRound(100 / 25.4 * 100), y)));
    EXPECT_LT(gris, 200);
    int tinta = 0;
    for (int y = 0; y < imagen.height(); ++y)
        tinta += qGray(imagen.pixel(imagen.width() - 5, y)) < 250;
    EXPECT_EQ(tinta, 0);
    // The bars are vector shapes in the page model and in the PDF.
    TPdfVectorialWriter w;
    doc.EscribirEnPdf(w);
    bool barras = false;
    for (const QString& linea : w.Page(0).Lines())
        barras = barras || (linea.startsWith(QStringLiteral("q 0.000 0.000 0.000 rg")) &&
                            linea.endsWith(QStringLiteral(" re f Q")));
    EXPECT_TRUE(barras);
}

TEST_F(Informe, ModuleRunsMergeAcrossRows)
{
    QImage m(6, 3, QImage::Format_RGB32);
    m.fill(Qt::white);
    for (int y = 0; y < 3; ++y) {
        m.setPixel(0, y, qRgb(0, 0, 0));
        m.setPixel(1, y, qRgb(0, 0, 0));
    }
    m.setPixel(4, 1, qRgb(0, 0, 0));
    std::vector<QRect> r = RectangulosDeModulos(m);
    std::sort(r.begin(), r.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    ASSERT_EQ(r.size(), size_t(2));
    EXPECT_EQ(r[0], QRect(0, 0, 2, 3));
    EXPECT_EQ(r[1], QRect(4, 1, 1, 1));
}

TEST_F(Informe, PreviewPagesZoomsAndExports)
{
    TMemoryDataSet ds;
    LlenarVentas(ds, 150, 50);
    ds.Open();
    TInforme informe;
    CrearListadoVentas(informe, true);
    informe.SetDataSet(&ds);
    TVistaPreviaInforme vista(informe);
    vista.show();
    const int n = vista.Paginas();
    ASSERT_GE(n, 3);
    EXPECT_EQ(vista.PaginaActual(), 1);
    EXPECT_EQ(vista.TextoPagina(), QStringLiteral("Página 1 de %1").arg(n));
    vista.Anterior();
    EXPECT_EQ(vista.PaginaActual(), 1);
    vista.Siguiente();
    EXPECT_EQ(vista.PaginaActual(), 2);
    vista.Ultima();
    EXPECT_EQ(vista.PaginaActual(), n);
    vista.Siguiente();
    EXPECT_EQ(vista.PaginaActual(), n);
    vista.IrAPagina(-4);
    EXPECT_EQ(vista.PaginaActual(), 1);
    auto* lienzo = vista.findChild<TLienzoPagina*>(QStringLiteral("Pagina"));
    ASSERT_NE(lienzo, nullptr);
    vista.SetZoom(1);
    const int ancho = lienzo->width();
    vista.SetZoom(2);
    EXPECT_NEAR(lienzo->width(), 2 * ancho, 2);
    vista.AjustarPagina();
    EXPECT_LT(vista.Zoom(), 2);

    EXPECT_TRUE(vista.ExportarPdf(carpeta.File(QStringLiteral("vista.pdf"))));
    EXPECT_EQ(PaginasDeTexto(carpeta.File(QStringLiteral("vista.pdf"))).size(), n);
    EXPECT_TRUE(vista.ExportarCsv(carpeta.File(QStringLiteral("vista.csv"))));
    EXPECT_TRUE(vista.ExportarXlsx(carpeta.File(QStringLiteral("vista.xlsx"))));
    EXPECT_TRUE(mensajes.Shown().isEmpty());
    EXPECT_FALSE(vista.ExportarPdf(QStringLiteral("/nonexistent-folder/x.pdf")));
    ASSERT_EQ(mensajes.Shown().size(), 1);
    EXPECT_EQ(mensajes.Shown()[0].kind, QStringLiteral("A"));
}

} // namespace

namespace
{

TEST_F(Informe, PreviewOfAReportThatCannotRunIsEmptyWithAMessage)
{
    TInforme informe;
    informe.AgregarBanda(TTipoBanda::Titulo, 10)
        .Agregar<TExpresionInforme>(0, 0, 50, 5, QStringLiteral("'a' +"));
    TVistaPreviaInforme vista(informe);
    EXPECT_EQ(vista.Paginas(), 0);
    EXPECT_EQ(vista.TextoPagina(), QStringLiteral("Página 0 de 0"));
    vista.Siguiente();
    vista.AjustarAncho();
    EXPECT_EQ(vista.PaginaActual(), 0);
    ASSERT_EQ(mensajes.Shown().size(), 1);
    EXPECT_TRUE(mensajes.Shown()[0].text.contains(QStringLiteral("'a' +")));
}

} // namespace
