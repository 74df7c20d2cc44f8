// The layout engine on documents held in memory: paging, sums, labels, the TicketBAI block, the
// text rules, memo flow and the character printer's bytes.
#include "print/MotorImpreso.h"

#include "platform/base/MessageSink.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "print/FlujoASCII.h"
#include "platform/report/RenderizadorPagina.h"
#include "print/SalidasImpreso.h"
#include "support/HerramientasExternas.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{

// Pages and raw bytes as the engine hands them over.
struct TCaptura : TSalidaImpreso {
    bool impresora = false;
    std::vector<TPaginaVectorial> paginas;
    QStringList claves;
    QByteArray crudo;
    bool Pagina(TPaginaVectorial&& p, const QString& clave) override
    {
        paginas.push_back(std::move(p));
        claves << clave;
        return true;
    }
    void Crudo(const QByteArray& b) override { crudo += b; }
    bool EsImpresora() const override { return impresora; }
};

struct TTextoEn {
    QString texto;
    double x, y;
};

std::vector<TTextoEn> Textos(const TPaginaVectorial& p)
{
    std::vector<TTextoEn> r;
    for (const auto& e : p.Elementos)
        if (e.Tipo == TElementoVectorial::TTipo::Texto)
            r.push_back({e.Texto, e.X1, e.Y1});
    return r;
}

QStringList Cadenas(const TPaginaVectorial& p)
{
    QStringList r;
    for (const auto& t : Textos(p))
        r << t.texto.trimmed(); // flowed memo lines keep a blank after their last word
    return r;
}

class MotorImpreso : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FijarLocaleEspanol();
        TMensajeria::Instance().SetSink(&sink);
        cabecera.columns = {{"Numero", ftInteger, 0},
                            {"Titulo", ftString, 40},
                            {"IdTicketBAI", ftString, 60},
                            {"QRTicketBAI", ftString, 200}};
    }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }

    // A format and one document per header row, each with `lineas[i]` lines of Importe i+1.
    void Preparar(const QString& instrucciones, const std::vector<int>& lineas,
                  const QString& formatoPapel = QStringLiteral("A4"))
    {
        formato.Formato = formatoPapel;
        formato.Pagina = TFormatoImpreso::TamanoPagina(formatoPapel);
        formato.IniciarEjecucion();
        formato.Parse(instrucciones);
        cabecera.source.clear();
        documentos.clear();
        for (size_t d = 0; d < lineas.size(); ++d) {
            cabecera.source.append({int(d + 1), QStringLiteral("Doc %1").arg(d + 1), QStringLiteral("TBAI-1"),
                                    QStringLiteral("https://tbai.example/qr?id=TBAI-1")});
            auto ds = std::make_unique<TMemoryDataSet>();
            ds->columns = {{"Numero", ftInteger, 0}, {"Linea", ftInteger, 0}, {"LineaMemo", ftInteger, 0},
                           {"Descripcion", ftMemo, 0}, {"Importe", ftFloat, 0}, {"Instrucciones", ftString, 60}};
            for (int i = 1; i <= lineas[d]; ++i)
                ds->source.append({int(d + 1), i, 0, QStringLiteral("Linea %1").arg(i), double(i), QString()});
            documentos.push_back(std::move(ds));
        }
        cabecera.Open();
        for (auto& ds : documentos)
            ds->Open();
        motor.Formato = &formato;
        motor.Salida = &salida;
        motor.Cabecera = &cabecera;
        motor.LineasDocumento = [this] { return documentos[size_t(cabecera.RecNo() - 1)].get(); };
        motor.IniciarEjecucion();
        motor.FormatoCargado();
    }
    void Ejecutar()
    {
        for (cabecera.First(); !cabecera.Eof(); cabecera.Next())
            motor.ImprimirDocumento(QString::number(cabecera.RecNo()));
        motor.Terminar();
    }

    THeadlessMessageSink sink;
    TFormatoImpreso formato;
    TMotorImpreso motor;
    TCaptura salida;
    TMemoryDataSet cabecera;
    std::vector<std::unique_ptr<TMemoryDataSet>> documentos;
};

const QString kFormatoSumaYSigue = QStringLiteral(
    "[SISTEMA]\nInicioLineas=100\nFinLineas=120\nAlturaLinea=5\n"
    "[CABECERA]\nText=10;10;0;CABECERA\nVari=150;10;0;NumeroPagina\n"
    "[LINEAS]\nCamp=10;0;100;Descripcion;1\nCamp=150;0;30;Importe;D;0.00\n"
    "[PIESUMAYSIGUE]\nSuma=150;125;30;Importe;D;0.00\n"
    "[PIE]\nText=10;200;0;TOTAL\nSuma=150;200;30;Importe;D;0.00\n");

TEST_F(MotorImpreso, BreaksPagesAtTheLineLimitAndCarriesTheSums)
{
    Preparar(kFormatoSumaYSigue, {5});
    documentos[0]->source[1][5] = QStringLiteral("Inst=NoSumaYSigue"); // line 2 printed, not summed
    documentos[0]->Close();
    documentos[0]->Open();
    Ejecutar();
    ASSERT_EQ(salida.paginas.size(), 2u); // 4 lines fit (20 mm / 5 mm), the fifth opens page 2
    const QStringList p1 = Cadenas(salida.paginas[0]);
    EXPECT_TRUE(p1.contains("Linea 4"));
    EXPECT_FALSE(p1.contains("Linea 5"));
    // Sums of page 1: 1 + 3 + 4 (line 2 is not summed); the final sum adds line 5.
    EXPECT_TRUE(std::any_of(p1.begin(), p1.end(), [](const QString& t) { return t.trimmed() == "8,00"; }));
    const QStringList p2 = Cadenas(salida.paginas[1]);
    EXPECT_TRUE(std::any_of(p2.begin(), p2.end(), [](const QString& t) { return t.trimmed() == "13,00"; }));
    EXPECT_TRUE(p2.contains("2")); // page number of the document
}

// A line's own "Instrucciones" item: on the first line of a page it is placed like a header
// item; from the second line on it belongs to its line (its place, the lines table's fields).
TEST_F(MotorImpreso, LineItemBelongsToItsLineFromTheSecondLineOn)
{
    Preparar(kFormatoSumaYSigue, {3});
    documentos[0]->source[0][5] = QStringLiteral("Text=5;0;0;MARCA1");
    documentos[0]->source[1][5] = QStringLiteral("Camp=5;0;0;Importe;;0.00");
    documentos[0]->source[2][5] = QStringLiteral("Text=5;0;0;MARCA3");
    documentos[0]->Close();
    documentos[0]->Open();
    Ejecutar();
    ASSERT_EQ(salida.paginas.size(), 1u);
    std::map<QString, double> marcas;
    for (const auto& t : Textos(salida.paginas[0]))
        if (std::abs(t.x - 5) < 0.01)
            marcas[t.texto.trimmed()] = t.y;
    const std::map<QString, double> esperado{{"MARCA1", 0}, {"2,00", 105}, {"MARCA3", 110}};
    EXPECT_EQ(marcas, esperado);
}

TEST_F(MotorImpreso, ExactlyTheLineLimitFitsOnOnePage)
{
    Preparar(kFormatoSumaYSigue, {4});
    Ejecutar();
    EXPECT_EQ(salida.paginas.size(), 1u);
}

TEST_F(MotorImpreso, ContinuousModeUsesTheLongerAreaOnContinuedPages)
{
    const QString continuo = QStringLiteral(
        "[SISTEMA]\nInicioLineas=100\nFinLineas=200\nFinLineasContinuo=260\nAlturaLinea=5\n"
        "[CABECERA]\nText=10;10;0;C\n[LINEAS]\nCamp=10;0;100;Descripcion;1\n"
        "[PIESUMAYSIGUE]\nText=10;200;0;SIGUE\n[PIE]\nText=10;205;0;FIN\n");
    struct Caso {
        int lineas, paginas;
    };
    for (const Caso c : {Caso{52, 2}, Caso{53, 3}, Caso{20, 1}}) {
        salida = TCaptura();
        Preparar(continuo, {c.lineas});
        Ejecutar();
        EXPECT_EQ(int(salida.paginas.size()), c.paginas) << c.lineas << " lines";
    }
    // The carried footer moved down by FinLineasContinuo - FinLineas + 1 after truncation.
    salida = TCaptura();
    Preparar(continuo, {40});
    Ejecutar();
    for (const auto& t : Textos(salida.paginas[0]))
        if (t.texto == "SIGUE") {
            EXPECT_NEAR(t.y, 261, 0.01);
        }
}

TEST_F(MotorImpreso, LabelSheetStartsAtTheAskedPositionOnThePrinter)
{
    const QString etiquetas = QStringLiteral(
        "[SISTEMA]\nFormatoEtiqueta=3;8;70;37;5\n[CABECERA]\nCamp=5;5;0;Titulo\n");
    formato.SalidaImpresora = true;
    formato.ImpresionSinDialogo = true;
    salida.impresora = true;
    Preparar(etiquetas, std::vector<int>(21, 0));
    Ejecutar();
    ASSERT_EQ(salida.paginas.size(), 2u);
    const auto t1 = Textos(salida.paginas[0]);
    ASSERT_FALSE(t1.empty());
    // Label 5 of a 3-column sheet: second column, second row.
    EXPECT_EQ(t1.front().texto, "Doc 1");
    EXPECT_NEAR(t1.front().x, 5 + 70, 0.01);
    EXPECT_NEAR(t1.front().y, 5 + 37, 0.01);
    const auto t2 = Textos(salida.paginas[1]);
    ASSERT_FALSE(t2.empty());
    EXPECT_EQ(t2.front().texto, "Doc 21");
    EXPECT_NEAR(t2.front().x, 5, 0.01);
}

TEST_F(MotorImpreso, TicketBaiBlockForcesAPageWhenTheLinesLeaveNoRoom)
{
    const QString tbai = QStringLiteral(
        "[SISTEMA]\nInicioLineas=100\nFinLineas=200\nAlturaLinea=5\nDirectiva=TicketBAI\n"
        "[CABECERA]\nRect=10;90;200;210\n[LINEAS]\nCamp=20;0;100;Descripcion;1\n[PIE]\nText=10;230;0;PIE\n");
    motor.TieneTicketBAI = true;
    Preparar(tbai, {15}); // 15 lines end 25 mm above FinLineas: less than 40 mm
    Ejecutar();
    ASSERT_EQ(salida.paginas.size(), 2u);
    const QStringList p2 = Cadenas(salida.paginas[1]);
    EXPECT_TRUE(p2.contains(QStringLiteral("Página forzada por normativa TicketBAI")));
    EXPECT_TRUE(std::any_of(p2.begin(), p2.end(), [](const QString& t) { return t.trimmed() == "TBAI-1"; }));
    bool qr = false;
    for (const auto& e : salida.paginas[1].Elementos)
        qr |= e.Tipo == TElementoVectorial::TTipo::Barras;
    EXPECT_TRUE(qr);
    // With few lines the block stays on the one page.
    salida = TCaptura();
    Preparar(tbai, {5});
    Ejecutar();
    EXPECT_EQ(salida.paginas.size(), 1u);
}

TEST_F(MotorImpreso, TicketBaiWithoutLineHeightDoesNotDivideByZero)
{
    motor.TieneTicketBAI = true;
    Preparar(QStringLiteral("[SISTEMA]\nDirectiva=TicketBAI\n[CABECERA]\nText=1;1;0;X\n"), {0});
    Ejecutar();
    EXPECT_EQ(salida.paginas.size(), 1u);
}

// The TicketBAI identifier is centred across the A5 sheet's 148 mm.
TEST_F(MotorImpreso, TicketBaiBlockOnA5Is148Wide)
{
    motor.TieneTicketBAI = true;
    Preparar(QStringLiteral("[SISTEMA]\nInicioLineas=100\nFinLineas=200\nAlturaLinea=5\nDirectiva=TicketBAI\n"
                            "[LINEAS]\nCamp=20;0;100;Descripcion;1\n"),
             {1}, QStringLiteral("A5"));
    Ejecutar();
    ASSERT_EQ(salida.paginas.size(), 1u);
    std::vector<double> anchos;
    for (const auto& e : salida.paginas[0].Elementos)
        if (e.Tipo == TElementoVectorial::TTipo::Texto && e.Texto.trimmed() == "TBAI-1")
            anchos.push_back(e.Corte);
    EXPECT_EQ(anchos, std::vector<double>({148}));
}

TEST_F(MotorImpreso, TextRules)
{
    Preparar(QStringLiteral("[CABECERA]\nText=1;1;0;x\n"), {0});
    cabecera.First();
    motor.ImprimirDocumento("1");
    TPaginaVectorial* p = motor.PaginaActual();
    ASSERT_NE(p, nullptr);
    const size_t antes = Textos(*p).size();
    // Right alignment pads with blanks: the text ends close to X + W.
    motor.DibujarTexto(10, 20, 50, QStringLiteral("123,45"), QStringLiteral("D"));
    const TTextoEn d = Textos(*p).back();
    EXPECT_TRUE(d.texto.startsWith("  "));
    EXPECT_TRUE(d.texto.endsWith("123,45"));
    // Justified: the words spread to the width.
    motor.DibujarTexto(10, 30, 80, QStringLiteral("uno dos tres"), QStringLiteral("J"));
    const auto j = Textos(*p);
    EXPECT_EQ(j[j.size() - 3].texto, "uno");
    EXPECT_EQ(j.back().texto, "tres");
    EXPECT_GT(j.back().x, 60);
    // The last line of a flowing paragraph is not justified.
    motor.DibujarTexto(10, 40, 80, QStringLiteral("uno dos<ULTIMALINEA>"), QStringLiteral("J"));
    EXPECT_EQ(Textos(*p).back().texto, "uno dos");
    // First-page legends: on page 1 only.
    motor.NumeroPagina = 2;
    const size_t n = Textos(*p).size();
    motor.DibujarTexto(10, 50, 0, QStringLiteral("QR TRIBUTARIO:"), {});
    EXPECT_EQ(Textos(*p).size(), n);
    motor.NumeroPagina = 1;
    motor.DibujarTexto(10, 50, 0, QStringLiteral("QR TRIBUTARIO:"), {});
    EXPECT_EQ(Textos(*p).size(), n + 1);
    // PROVISIONAL with TicketBAI: the lone word "FACTURA" prints nothing, longer texts print.
    motor.TieneTicketBAI = true;
    motor.MarcaAgua = QStringLiteral("Provisional");
    motor.DibujarTexto(10, 60, 0, QStringLiteral("FACTURA"), {});
    EXPECT_EQ(Textos(*p).size(), n + 1);
    motor.DibujarTexto(10, 60, 0, QStringLiteral("FACTURA RECTIFICATIVA"), {});
    EXPECT_EQ(Textos(*p).back().texto, "FACTURA RECTIFICATIVA");
    EXPECT_GT(Textos(*p).size(), antes);
}

TEST_F(MotorImpreso, ExpressionsRunLeftToRightAndFormats)
{
    cabecera.columns.append({"Cantidad", ftFloat, 0});
    cabecera.columns.append({"Precio", ftFloat, 0});
    Preparar(QStringLiteral("[CABECERA]\n"
                            "Expr=1;1;0;Cantidad * Precio + 1;;0.00\n"
                            "Expr=1;2;0;1 + Cantidad * Precio;;0.00\n"
                            "Expr=1;3;0;Cantidad / 0;;0.00\n"
                            "Conc=1;4;0;Titulo + \"/\" + Numero + \"\\+\"\n"
                            "Vari=1;5;0;OriginalCopia,Original,Duplicado\n"),
             {0});
    for (auto& fila : cabecera.source) {
        fila.append(3.0);
        fila.append(-5.0);
    }
    cabecera.Close();
    cabecera.Open();
    cabecera.First();
    motor.NumeroCopia = 2;
    motor.ImprimirDocumento("1");
    motor.Terminar();
    const QStringList t = Cadenas(salida.paginas.at(0));
    EXPECT_EQ(t, QStringList({"-14,00", "-20,00", "0,00", "Doc 1/1+", "Duplicado"}));
}

// A text line (no article, no quantity) prints its text but none of its zeros, whatever the
// format asks; a nonzero amount on it prints, and an article's line prints its zero price.
TEST_F(MotorImpreso, TextLinesPrintNoZeroQuantityPriceOrAmount)
{
    Preparar(QStringLiteral("[SISTEMA]\nInicioLineas=100\nFinLineas=200\nAlturaLinea=5\n"
                            "[LINEAS]\nCamp=10;0;60;Descripcion;1\nCamp=80;0;0;CodigoArticulo\n"
                            "Camp=100;0;0;Cantidad;;0\nCamp=120;0;0;Importe;;0.00\n"
                            "Expr=140;0;0;Cantidad * Importe;;0.00\n"),
             {0});
    TMemoryDataSet& lineas = *documentos[0];
    lineas.Close();
    lineas.columns.append({"CodigoArticulo", ftString, 30});
    lineas.columns.append({"Cantidad", ftFloat, 0});
    lineas.source = {
        {1, 1, 0, QStringLiteral("Nota de texto"), 0.0, QString(), QString(), 0.0},
        {1, 2, 0, QStringLiteral("Regalo"), 0.0, QString(), QStringLiteral("A"), 2.0},
        {1, 3, 0, QStringLiteral("Portes"), 12.0, QString(), QStringLiteral(" "), 0.0}};
    lineas.Open();
    Ejecutar();
    ASSERT_EQ(salida.paginas.size(), 1u);
    EXPECT_EQ(Cadenas(salida.paginas[0]), QStringList({"Nota de texto", "Regalo", "A", "2", "0,00",
                                                       "0,00", "Portes", "", "12,00"}));
}

// The three forms of a numeric item each stand on their own: a zero form needs no negative form.
TEST_F(MotorImpreso, ZeroFormWithoutANegativeForm)
{
    cabecera.columns.append({"Cero", ftFloat, 0});
    cabecera.columns.append({"Negativo", ftFloat, 0});
    Preparar(QStringLiteral("[CABECERA]\n"
                            "Camp=1;1;0;Cero;;0.00;;-\n"
                            "Camp=1;2;0;Negativo;;0.00;;-\n"
                            "Camp=1;3;0;Negativo;;0.00;(0.00);-\n"
                            "Camp=1;4;0;Cero;;0.00;(0.00)\n"
                            "Expr=1;5;0;Cero * 3;;0.00;;-\n"
                            "Camp=1;6;0;Numero;;0;;-\n"),
             {0});
    for (auto& fila : cabecera.source) {
        fila.append(0.0);
        fila.append(-2.0);
    }
    cabecera.Close();
    cabecera.Open();
    Ejecutar();
    EXPECT_EQ(Cadenas(salida.paginas.at(0)), QStringList({"-", "-2,00", "(2,00)", "0,00", "-", "1"}));
}

TEST_F(MotorImpreso, MemoFlow)
{
    Preparar(QStringLiteral("[CABECERA]\nFont=Arial;10\n"), {0});
    cabecera.First();
    motor.ImprimirDocumento("1");
    // An empty paragraph keeps its line; short paragraphs stay whole.
    EXPECT_EQ(motor.PartirMemo(QStringLiteral("uno\n\ntres"), 100),
              QStringList({"uno ", " ", "tres "}));
    // A word longer than the width stands alone after an empty line.
    const QStringList largo = motor.PartirMemo(QStringLiteral("Supercalifragilisticoespialidoso"), 10);
    ASSERT_EQ(largo.size(), 2);
    EXPECT_EQ(largo[0], "");
    // Tags of a paragraph carry on to the next ones until another paragraph brings its own.
    const QStringList tags = motor.PartirMemo(QStringLiteral("<R>rojo\nsigue\n<A>azul"), 100);
    EXPECT_EQ(tags, QStringList({"<R>rojo ", "<R>sigue ", "<A>azul "}));
    // Wrapping at the width.
    const QStringList partido = motor.PartirMemo(QString("palabra ").repeated(20), 40);
    EXPECT_GT(partido.size(), 2);
    for (const QString& l : partido)
        EXPECT_LE(TRenderizadorPagina::AnchoTextoMM(l.trimmed(), "Arial", 10, 0), 40.01);
}

TEST_F(MotorImpreso, MemoLinesContinueAsLinesOfTheDocument)
{
    Preparar(QStringLiteral("[SISTEMA]\nInicioLineas=100\nFinLineas=120\nAlturaLinea=5\n"
                            "[LINEAS]\nCamp=10;0;30;Descripcion;1\nCamp=150;0;20;Importe;D;0.00\n"
                            "[PIESUMAYSIGUE]\nSuma=150;125;30;Importe;D;0.00\n"),
             {2});
    documentos[0]->source[0][3] = QStringLiteral("una descripcion larga que ocupa varias lineas del documento");
    documentos[0]->Close();
    documentos[0]->Open();
    Ejecutar();
    ASSERT_GE(salida.paginas.size(), 2u);
    const QStringList p1 = Cadenas(salida.paginas[0]);
    EXPECT_EQ(p1.filter("1,00").size(), 2); // the line and the carried sum; its memo lines add nothing
    EXPECT_FALSE(p1.join(' ').contains("ULTIMALINEA"));
}

TEST_F(MotorImpreso, TextModeSendsRawBytes)
{
    const QString texto = QStringLiteral(
        "[SISTEMA]\n[CABECERA]\nText=2;3;0;uno\nText=10;3;0;dos\nText=0;1;0;arriba\n"
        "Text=0;2;3;Añoçá\nAsci=27,112,0,25,250\nAsci=27,64\n");
    salida.impresora = true;
    formato.EsModoTexto = true;
    Preparar(texto, {0});
    formato.EsModoTexto = true;
    motor.FormatoCargado();
    Ejecutar();
    QByteArray esperado;
    esperado += "\n\n\n  uno\r";         // three line feeds down to line 3
    esperado += "          dos\r";       // same line: no feed, blanks from the left margin
    esperado += "\x1Bj$\x1Bj$arriba\r"; // two lines up
    esperado += "\nAno\r";               // cut to 3 characters, folded
    esperado += QByteArray("\x1Bp\x00\x19u", 5);
    esperado += QByteArray("\x1B@", 2);
    EXPECT_EQ(salida.crudo, esperado);
    EXPECT_EQ(TextoCrudo(QStringLiteral("çÑé")), QByteArray(" Ne"));
}

TEST_F(MotorImpreso, AsciItemsAreForThePrinterOnly)
{
    Preparar(QStringLiteral("[CABECERA]\nAsci=27,64\nText=1;1;0;x\n"), {0});
    Ejecutar();
    EXPECT_TRUE(salida.crudo.isEmpty());
}

TEST_F(MotorImpreso, AsciiStreamLinesAndPages)
{
    TCaptura captura;
    TFlujoASCII flujo(captura);
    flujo.Escribir(QStringLiteral("uno\ndos"));
    flujo.Escribir(QStringLiteral(" sigue\n\tTab\fpagina 2\n"));
    flujo.Cerrar();
    ASSERT_EQ(captura.paginas.size(), 2u);
    const auto t = Textos(captura.paginas[0]);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].texto, "dos");
    EXPECT_EQ(t[2].texto, " sigue");
    EXPECT_NEAR(t[2].y, t[1].y, 0.001); // no line break between two rows' texts
    EXPECT_GT(t[3].x, t[0].x + 5);       // the tab moved eight characters
    EXPECT_EQ(Cadenas(captura.paginas[1]), QStringList({"pagina 2"}));
}

TEST_F(MotorImpreso, QrOfTheHubOnTheFirstPageOnlyAndNullDrawsNothing)
{
    cabecera.columns.append({"QRSDH", ftString, 100});
    Preparar(QStringLiteral("[SISTEMA]\nInicioLineas=100\nFinLineas=110\nAlturaLinea=5\n"
                            "[CABECERA]\nQRCd=10;10;40;40;QRSDH\nQRCd=50;10;80;40;Titulo\n"
                            "[LINEAS]\nCamp=1;0;100;Descripcion;1\n"),
             {5});
    for (auto& f : cabecera.source)
        f.append(QStringLiteral("https://sdh.example/x"));
    cabecera.Close();
    cabecera.Open();
    Ejecutar();
    ASSERT_EQ(salida.paginas.size(), 3u);
    auto codigos = [](const TPaginaVectorial& p) {
        int n = 0;
        for (const auto& e : p.Elementos)
            n += e.Tipo == TElementoVectorial::TTipo::Barras;
        return n;
    };
    EXPECT_EQ(codigos(salida.paginas[0]), 2);
    EXPECT_EQ(codigos(salida.paginas[1]), 1);
    cabecera.source[0][1] = QStringLiteral("NULL");
    cabecera.Close();
    cabecera.Open();
    salida = TCaptura();
    Ejecutar();
    EXPECT_EQ(codigos(salida.paginas[0]), 1);
}

// What a width cuts: a text with a width and not justified; a text without one is whole.
TEST_F(MotorImpreso, TextsWithAWidthAreCutAtIt)
{
    Preparar(QStringLiteral("[CABECERA]\nText=10;10;20;un texto mucho mas ancho que su caja\n"
                            "Text=10;20;0;sin anchura\nText=10;30;20;uno dos;J\nText=10;40;20;derecha;D\n"),
             {0});
    Ejecutar();
    std::vector<std::pair<QString, double>> cortes;
    for (const auto& e : salida.paginas.at(0).Elementos)
        if (e.Tipo == TElementoVectorial::TTipo::Texto)
            cortes.emplace_back(e.Texto.trimmed(), e.Corte);
    const std::vector<std::pair<QString, double>> esperado{{"un texto mucho mas ancho que su caja", 20},
                                                           {"sin anchura", 0},
                                                           {"uno", 0},
                                                           {"dos", 0},
                                                           {"derecha", 20}};
    EXPECT_EQ(cortes, esperado);
    // The PDF and the printer cut at the same character: the ones that start inside the box.
    const QString visible = TRenderizadorPagina::TextoVisible("un texto mucho mas ancho", 20, "Arial", 10, 0);
    EXPECT_TRUE(QString("un texto mucho mas ancho").startsWith(visible));
    EXPECT_LT(TRenderizadorPagina::AnchoTextoMM(visible.chopped(1), "Arial", 10, 0), 20);
    EXPECT_GE(TRenderizadorPagina::AnchoTextoMM(visible, "Arial", 10, 0), 20);
}

// The format editor's test print shows what each item prints, its names abbreviated.
TEST_F(MotorImpreso, TestPrintShowsAbbreviatedNames)
{
    cabecera.columns.append({"NumeroAlbaran", ftInteger, 0});
    Preparar(QStringLiteral("[CABECERA]\nCamp=1;1;0;NumeroAlbaran\nCamp=1;2;0;CLIENTE.NombreFiscal\n"
                            "Conc=1;3;0;SerieFactura + \"/ Nota\" + NumeroAlbaran\n"
                            "Expr=1;4;0;CantidadPedida * PrecioUnitario + 1.5\nSuma=1;5;0;ImporteNeto\n"
                            "Camp=1;6;0;Titulo\n"),
             {0});
    for (auto& fila : cabecera.source)
        fila.append(7);
    cabecera.Close();
    cabecera.Open();
    motor.FormularioOrigen = QStringLiteral("fGENEIMPR");
    Ejecutar();
    EXPECT_EQ(Cadenas(salida.paginas.at(0)),
              QStringList({"N.Albaran", "CLIENTE.N.Fiscal", "S.Factura + \"/ Nota\" + N.Albaran",
                           "C.Pedida * P.Unitario + 1.5", "I.Neto", "Titulo"}));
}

TEST_F(MotorImpreso, UnreadablePictureLeavesAProcessMessage)
{
    TMensajeria::Instance().MensajeProceso.clear();
    Preparar(QStringLiteral("[CABECERA]\nGraf=1;1;20;20;/no/existe.png\n"), {0});
    Ejecutar();
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.contains("/no/existe.png"));
}

} // namespace
