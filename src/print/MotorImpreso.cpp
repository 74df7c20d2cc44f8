/*
 * Runs a print format over a document's data and turns its text instructions into page elements or
 * raw printer bytes. IniciarEjecucion resets the run and FormatoCargado copies the format's
 * geometry into Mapeo; ImprimirDocumento then draws header, lines and footers in that order.
 * Sections pass through EjecutarSeccion, EjecutarLinea and EjecutarItem, which hands a parsed item
 * to its own Item method. The flags and line number in Mapeo decide where an item lands and which
 * table its fields come from, so they are set before a section runs. The last page stays open
 * until Terminar delivers it.
 */
#include "print/MotorImpreso.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/report/FormatoInforme.h"
#include "platform/report/RenderizadorPagina.h"
#include "print/CodigosMatriciales.h"
#include "print/PrintBarcode.h"
#include "print/TablasEnlazadas.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTransform>

#include <cmath>

namespace
{

// Marks the last line of a memo. DibujarTexto cuts the text at the mark and drops justification,
// so a short closing line is not stretched over the full width.
const QString kUltimaLinea = QStringLiteral("<ULTIMALINEA>");

bool EsMemo(const TField* f)
{
    return f && f->IsMemo();
}

// Texts that DibujarTexto leaves out on pages other than the document's first. Case is ignored,
// but the whole text must match: a caption with an extra blank or word is drawn like any other
// text.
bool EsLeyendaPrimeraPagina(const QString& texto)
{
    const QString t = texto.toUpper();
    return t == QLatin1String("VERI*FACTU") ||
           t == QStringLiteral("FACTURA VERIFICABLE EN LA SEDE ELECTRÓNICA DE LA AEAT") ||
           t == QLatin1String("QR TRIBUTARIO:") || t == QLatin1String("QR TRIBUTARIO");
}

// The title words that DibujarTexto blanks on a provisional document. Surrounding blanks are
// ignored but case is not, so a new spelling has to be added to the list.
bool EsPalabraFactura(const QString& texto)
{
    static const QStringList palabras{"Factura",       "factura",       "FACTURA",
                                      "Fra.",          "F a c t u r a", "f a c t u r a",
                                      "F A C T U R A", "F r a."};
    return palabras.contains(texto.trimmed());
}

// Numbers of the lines area and of moved sections: whole millimetres, the regional thousands
// separator ignored.
int Truncar(const QString& texto)
{
    // The dots go before the number is read, so "1.250" counts as 1250. The decimals are then cut
    // toward zero, not rounded.
    QString t = texto;
    t.remove(QLatin1Char('.'));
    return int(std::trunc(TFormatoImpreso::LeerNumero(t)));
}

TColor LeerColor(const QString& texto)
{
    return TColor(ColorDeTexto(texto.isEmpty() ? QStringLiteral("Negro") : texto, TLecturaColor::Numero));
}

TPenStyle EstiloLapiz(const QString& texto)
{
    if (texto == QLatin1String("Puntos"))
        return TPenStyle::psDot;
    if (texto == QLatin1String("Ninguno"))
        return TPenStyle::psClear;
    return TPenStyle::psSolid;
}

// These items carry two corners, x1;y1;x2;y2, so Desplazar moves their arguments 1 and 3. Text
// items hold x;y;width and have only argument 1 to move.
bool EsItemGrafico(const QString& clave)
{
    static const QStringList g{"Rect", "Line", "Graf", "CBar", "DMtx", "QRCd"};
    return g.contains(clave);
}

bool EsItemTexto(const QString& clave)
{
    static const QStringList t{"Text", "Vari", "Camp", "Conc", "Expr", "Suma"};
    return t.contains(clave);
}

} // namespace

// Gives the text that stands for a value in test mode, where the items draw their field names
// instead of data. In Cliente.Nombre+"Tel." the two names are shortened separately, while the
// quoted part and the signs between them are copied as they are. A quote left open protects the
// text up to the end.
QString AbreviarReferencias(const QString& texto)
{
    // Names outside quoted literals, each part of a linked reference on its own.
    static const QRegularExpression nombres(QStringLiteral("\"[^\"]*\"?|[A-Za-z_\\x{00D1}\\x{00F1}][A-Za-z0-9_\\x{00D1}\\x{00F1}]*"));
    QString r;
    qsizetype desde = 0;
    for (auto it = nombres.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += texto.mid(desde, m.capturedStart() - desde);
        const QString trozo = m.captured();
        r += trozo.startsWith(QLatin1Char('"')) ? trozo : AbreviarTexto(trozo, 1);
        desde = m.capturedEnd();
    }
    return r + texto.mid(desde);
}

QByteArray TextoCrudo(const QString& texto)
{
    auto codificar = QStringEncoder(QStringConverter::Latin1);
    return codificar(TextoSinAcentos(texto));
}

// Turns a list of decimal codes into characters: "27,64" gives two characters, codes 27 and 64. An
// entry that is not a number from 0 to 65535 is skipped, so "27,x,64" gives the same two, but an
// empty entry ends the list: "27,,64" gives only the first.
QString TextoCodigosAsci(const QString& argumento)
{
    QString r;
    for (const QString& codigo : argumento.split(QLatin1Char(','))) {
        if (codigo.isEmpty())
            break;
        bool ok = false;
        const int n = codigo.trimmed().toInt(&ok);
        if (ok && n >= 0 && n <= 0xFFFF)
            r += QChar(n);
    }
    return r;
}

struct TMotorImpreso::TContinuacion {
    int Linea = 0;
    bool Ultima = false;
};

TMotorImpreso::TMotorImpreso() = default;
TMotorImpreso::~TMotorImpreso() = default;

// ---- run and pages ---------------------------------------------------------------------------

void TMotorImpreso::IniciarEjecucion()
{
    ContadorPaginas = 0;
    NumeroCopia = 1;
    Detenido = false;
    FPrimeraHojaEjecucion = true;
    // A page still open from an earlier run is dropped here, not delivered; Terminar has to run
    // first if it is wanted.
    FPagina.reset();
    Mapeo.PosYModoTexto = 0;
}

// Copies the geometry the position formulas need. It has to run after a format is loaded and
// before its first document, since Mapeo works on its own copy and does not follow later changes
// in Formato.
void TMotorImpreso::FormatoCargado()
{
    const TFormatoImpreso& f = *Formato;
    Mapeo.PaginaWidth = f.Pagina.width();
    Mapeo.PaginaHeight = f.Pagina.height();
    Mapeo.MargenX = f.MargenX;
    Mapeo.MargenY = f.MargenY;
    // Mapeo divides margins and label offsets by the compression, so a format that leaves it at 0
    // is taken as 1, full size.
    Mapeo.CompresionX = f.CompresionX == 0 ? 1 : f.CompresionX;
    Mapeo.CompresionY = f.CompresionY == 0 ? 1 : f.CompresionY;
    Mapeo.EsModoTexto = f.EsModoTexto;
    Mapeo.InicioLineas = f.InicioLineas;
    Mapeo.FinLineas = f.FinLineas;
    Mapeo.AlturaLinea = f.AlturaLinea;
    Mapeo.NumColumnasX = f.NumColumnasX;
    Mapeo.NumColumnasY = f.NumColumnasY;
    Mapeo.MedidasX = f.MedidasX;
    Mapeo.MedidasY = f.MedidasY;
    Mapeo.ContadorImpresosPorHoja = f.ContadorImpresosPorHoja;
    // One accumulator for each entry of CamposSuma. SumarLinea adds to them, and ImprimirDocumento
    // sets them back to zero for each document.
    Sumas.clear();
    for (const QString& campo : f.CamposSuma)
        Sumas.emplace_back(campo, 0.0);
}

// Delivers the open page, if there is one, so a repeated call does nothing. When the output
// refuses the page, Detenido is set, and the section and line loops stop at their next step.
void TMotorImpreso::Terminar()
{
    if (FPagina && Salida && !Salida->Pagina(std::move(*FPagina), FClave))
        Detenido = true;
    // A moved-from optional still holds a value; without the reset the emptied page would count as
    // open and be delivered again.
    FPagina.reset();
}

void TMotorImpreso::NuevaPagina()
{
    // A format without instructions opens no page and leaves the counters as they are.
    if (!Formato->TieneInstrucciones)
        return;
    // The previous page is delivered before the new one takes its place in FPagina.
    Terminar();
    // A character printer moves to its next sheet by a form feed.
    if (Formato->EsModoTexto && !EsPantalla() && ContadorPaginas > 0 && Salida)
        Salida->Crudo(QByteArrayLiteral("\f"));
    ++ContadorPaginas;
    FPagina.emplace();
    FPagina->AnchoMM = Formato->Pagina.width();
    FPagina->AltoMM = Formato->Pagina.height();
    // The raw output moves the paper by the difference from this line, so it goes back to 0 with
    // each sheet.
    Mapeo.PosYModoTexto = 0;
    // A font chosen on the previous page does not carry over: the new page starts from the
    // default, and the page is told so at once.
    FFuente = FFuenteDefecto;
    CambiarFuentePagina();
}

// Moves to the next label position and opens a sheet only when the current one is full. With 8
// labels per sheet and the counter at 8, the next document makes it 9, which opens a page and sets
// the counter back to 1. With 1 per sheet, a counter at 1 gives the next document its own page.
void TMotorImpreso::AvanzarHoja()
{
    ++Mapeo.ContadorImpresosPorHoja;
    if (Mapeo.ContadorImpresosPorHoja <= Formato->NumeroImpresosPorHoja)
        return;
    NuevaPagina();
    // On the printer the first sheet of the run starts at the label position asked for.
    Mapeo.ContadorImpresosPorHoja = !EsPantalla() && FPrimeraHojaEjecucion
                                        ? std::max(1, Formato->PosicionContadorImpresosPorHoja)
                                        : 1;
    // Cleared only once a sheet has been opened, so the starting label position applies to the
    // first sheet and later ones begin at label 1.
    FPrimeraHojaEjecucion = false;
}

// Sets the section being drawn. The first flag makes TablaActual choose the lines table and
// PosicionY add the line offset; the second lets a footer float below the lines when FinLineas is
// 9999. With both false, items are placed from the top margin and read the header table.
void TMotorImpreso::Marcar(bool lineas, bool pie)
{
    Mapeo.EstaProcesandoLineas = lineas;
    Mapeo.EstaProcesandoPie = pie;
}

void TMotorImpreso::CabeceraPagina()
{
    // Counts the pages of this document, while ContadorPaginas runs on through the whole run.
    ++NumeroPagina;
    Marcar(false, false);
    // Text mode has one fixed font, as ItemFont does nothing there. Courier New at 12 points
    // advances 7.2 points per character, which is the 2.54 mm of a text column, so the preview
    // keeps the printer's columns.
    if (Formato->EsModoTexto)
        FFuente = TFuenteActual{QStringLiteral("Courier New"), 12, clBlack, 0};
    CambiarFuentePagina();
    EjecutarSeccion(Formato->InstrucCab);
}

// A continuous format has a second, larger line limit for pages that do not carry the final
// footer. A limit of 0 or less, or of 9999 or more, turns it off, and so does a line height of 0.
bool TMotorImpreso::EsContinuo() const
{
    return Formato->NumeroLineasMaxContinuo > 0 && Formato->NumeroLineasMaxContinuo < 9999 &&
           Formato->AlturaLinea != 0;
}

bool TMotorImpreso::ImprimirDocumento(const QString& clave)
{
    FClave = clave;
    for (auto& s : Sumas)
        s.second = 0;
    NumeroPagina = 0;
    // BloqueTicketBAI replaces InstrucPie with a shifted copy. The original is put back at the
    // end, or the next document printed with this format would start from the moved footer.
    const QStringList pieOriginal = Formato->InstrucPie;
    // The carry-over footer is laid out for the normal end of the lines, so in continuous mode it
    // moves down with the longer area: ends at 200 and 250 give a shift of 50. It is kept apart in
    // FPieSumaYSigue, and the format's own section stays as loaded.
    FPieSumaYSigue = EsContinuo()
                         ? Desplazar(Formato->InstrucPieSumaYSigue,
                                     Formato->FinLineasContinuo - Formato->FinLineas)
                         : Formato->InstrucPieSumaYSigue;
    // The sheet or label is chosen first, because the header is drawn at the position the label
    // counter gives.
    AvanzarHoja();
    CabeceraPagina();
    ImprimirLineas();
    // Final footer.
    Marcar(false, true);
    if (TieneTicketBAI && Formato->Directiva.contains(QLatin1String("TicketBAI")) && Cabecera &&
        Cabecera->FindField(QStringLiteral("IdTicketBAI")) &&
        Cabecera->FindField(QStringLiteral("QRTicketBAI")))
        BloqueTicketBAI();
    Marcar(false, true);
    // After n printed rows NumeroLinea stands at n + 1, so a floating footer begins right under
    // the last row. The page footer follows under the same flags.
    EjecutarSeccion(Formato->InstrucPie);
    EjecutarSeccion(Formato->InstrucPiePag);
    Formato->InstrucPie = pieOriginal;
    return !Detenido;
}

// Closes a page in the middle of a document and starts the next one with its header. The sums are
// not cleared here, so the carry-over footer shows the total so far unless the format resets it
// with ISum.
void TMotorImpreso::SaltoPagina(bool continuo, bool conPiePagina)
{
    Marcar(false, true);
    EjecutarSeccion(FPieSumaYSigue);
    // The header drew its frames for the normal lines area; on a continuous page they are
    // stretched down to the longer one before the page is left.
    if (continuo)
        RedibujarMarcos(Formato->FinLineasContinuo - Formato->FinLineas);
    if (conPiePagina)
        EjecutarSeccion(Formato->InstrucPiePag);
    // The sheet advance inside a document.
    ++Mapeo.ContadorImpresosPorHoja;
    // With several labels per sheet the document may go on in the next label of the same sheet; a
    // page is opened only when they are used up.
    if (Mapeo.ContadorImpresosPorHoja > Formato->NumeroImpresosPorHoja) {
        NuevaPagina();
        Mapeo.ContadorImpresosPorHoja = 1;
    }
    // Back to the first line place before the header runs; the loop in ImprimirLineas goes on from
    // there with the same limit.
    FNumeroLinea = 1;
    Mapeo.NumeroLinea = 1;
    CabeceraPagina();
}

// Prints the rows of the document and breaks the page when the limit is reached. A memo that needs
// several lines takes extra rows after its own, and those count against the limit as well.
void TMotorImpreso::ImprimirLineas()
{
    // Stays at 0 when the format has no lines section or there is no open dataset, so the footers
    // and BloqueTicketBAI see that no row was printed.
    FNumeroLinea = 0;
    Mapeo.NumeroLinea = 0;
    FLineas = LineasDocumento ? LineasDocumento() : nullptr;
    if (Formato->InstrucLin.isEmpty() || !FLineas || !FLineas->Active())
        return;
    FNumeroLinea = 1;
    Mapeo.NumeroLinea = 1;
    const bool continuo = EsContinuo();
    const int limite = continuo ? Formato->NumeroLineasMaxContinuo : Formato->NumeroLineasMax;
    TField* lineaMemo = FLineas->FindField(QStringLiteral("LineaMemo"));
    for (FLineas->First(); !FLineas->Eof() && !Detenido; FLineas->Next()) {
        // Continuation rows left by an earlier run are not lines of their own.
        if (lineaMemo && lineaMemo->AsInteger() >= 1)
            continue;
        FMemos.clear();
        // Tested before a row is drawn, so a page that is exactly full is not broken unless
        // another row follows. With a limit of 30, the break comes when FNumeroLinea is 31 and a
        // further row is waiting.
        if (FNumeroLinea > limite)
            SaltoPagina(continuo, true);
        ImprimirLinea(FLineas, nullptr);
        // Printing the row leaves the rest of its memo lines in FMemos, keyed by line. They are
        // taken out because FMemos is then refilled with one line at a time, and the clear gives
        // the moved-from map a known state.
        const auto memos = std::move(FMemos);
        FMemos.clear();
        // The keys rise from 1, so the memo lines come out in order. A memo of three lines gives
        // one normal row and two continuation rows, and the page may break between any of them.
        for (const auto& [q, campos] : memos) {
            TContinuacion c{q, q == memos.rbegin()->first};
            if (FNumeroLinea > limite)
                SaltoPagina(continuo, true);
            FMemos = {{q, campos}};
            ImprimirLinea(FLineas, &c);
        }
        FMemos.clear();
    }
    // A continuous page may have run over the space of the final footer, which then needs a new
    // page. FNumeroLinea is one past the last row: with a normal maximum of 30, 30 rows leave 31
    // and stay, 31 rows leave 32 and break. Formats with the TicketBAI directive are left to the
    // room test in BloqueTicketBAI.
    if (continuo && FNumeroLinea > Formato->NumeroLineasMax + 1 &&
        !(TieneTicketBAI && Formato->Directiva.contains(QLatin1String("TicketBAI"))))
        SaltoPagina(true, false);
}

// A text line has a blank article code and quantity 0. A table that lacks either field has no text
// lines.
bool TMotorImpreso::EsLineaTexto(TDataSet* lineas)
{
    const TField* articulo = lineas->FindField(QStringLiteral("CodigoArticulo"));
    const TField* cantidad = lineas->FindField(QStringLiteral("Cantidad"));
    return articulo && cantidad && articulo->AsString().trimmed().isEmpty() &&
           cantidad->AsFloat() == 0;
}

// Draws one row of the lines area and moves on to the next place. A continuation row repeats the
// lines section for its memo text only: the row's own instruction is not run again and its amounts
// are not added again, so a memo of five lines counts once in the sums.
bool TMotorImpreso::ImprimirLinea(TDataSet* lineas, const TContinuacion* continuacion)
{
    FContinuacion = continuacion;
    FLineaTexto = EsLineaTexto(lineas);
    if (!continuacion) {
        // The line's own item runs under the flags in force: those of the page header on the
        // first line of a page, those of the previous line (this line's place, the lines
        // table) from the second line on.
        if (TField* inst = lineas->FindField(QStringLiteral("Instrucciones")))
            EjecutarLinea(inst->AsString());
        SumarLinea(lineas);
    }
    Marcar(true, false);
    EjecutarSeccion(Formato->InstrucLin);
    // Cleared at once, because a page break may follow and its footer and header would otherwise
    // be held to Camp items as well.
    FContinuacion = nullptr;
    FLineaTexto = false;
    ++FNumeroLinea;
    Mapeo.NumeroLinea = FNumeroLinea;
    return true;
}

// Adds the row's values to the accumulators whose names match a field, ignoring case. It runs when
// the row is printed, after any page break, so a carry-over footer holds only the rows already on
// paper.
void TMotorImpreso::SumarLinea(TDataSet* lineas)
{
    if (Sumas.empty())
        return;
    // The row's instruction has to be exactly this text; combined with anything else, the row is
    // summed as usual.
    if (TField* inst = lineas->FindField(QStringLiteral("Instrucciones")))
        if (inst->AsString() == QLatin1String("Inst=NoSumaYSigue"))
            return;
    for (int i = 0; i < lineas->FieldCount(); ++i) {
        TField* f = lineas->Fields(i);
        for (auto& s : Sumas) {
            if (s.first.compare(f->FieldName(), Qt::CaseInsensitive) != 0)
                continue;
            bool ok = false;
            // A text field counts only if its whole content is a number with a decimal point:
            // "12.50" adds 12.5, while "12,50" or an empty text adds nothing.
            const double v = f->IsNumeric() ? f->AsFloat() : f->AsString().toDouble(&ok);
            if (f->IsNumeric() || ok)
                s.second += v;
            break;
        }
    }
}

// Returns a copy of a section with its vertical positions moved by d, leaving the given one
// untouched. Items without a position, such as Font or Asci, are copied as they are. If maximo is
// given, it is raised to the lowest position found, taken before the shift.
QStringList TMotorImpreso::Desplazar(const QStringList& seccion, int d, int* maximo) const
{
    QStringList r;
    for (const QString& linea : seccion) {
        const TLineaFormato l = Formato->PartirLinea(linea);
        QList<int> indices;
        if (EsItemGrafico(l.Clave))
            indices = {1, 3};
        else if (EsItemTexto(l.Clave))
            indices = {1};
        if (indices.isEmpty()) {
            r << linea;
            continue;
        }
        QStringList args;
        for (int i = 0; i < 16; ++i)
            args << l.Argumento(i);
        for (int i : indices) {
            // The position is cut to a whole number and gains 1 before the shift: 200 with d = 50
            // is written as 251, and maximo receives 201.
            const int y = Truncar(args[i]) + 1;
            if (maximo)
                *maximo = std::max(*maximo, y);
            args[i] = QString::number(y + d);
        }
        // Trailing empty arguments are dropped again, so the rebuilt line does not end in a row of
        // semicolons.
        while (!args.isEmpty() && args.last().isEmpty())
            args.removeLast();
        r << l.Clave + QLatin1Char('=') + args.join(QLatin1Char(';'));
    }
    return r;
}

// Moves the lower edge of the header's frames by a, down for a positive value and up for a
// negative one. The page already holds them, so they are first painted over in white and then
// drawn at their new size. With FinLineas 200 and a = 50, a rectangle from 80 to 200 becomes one
// from 80 to 250.
void TMotorImpreso::RedibujarMarcos(int a)
{
    struct TMarco {
        TLineaFormato l;
        int y1, y2;
    };
    std::vector<TMarco> marcos;
    int m = 0;
    for (const QString& linea : Formato->InstrucCab) {
        TLineaFormato l = Formato->PartirLinea(linea);
        if (l.Clave != QLatin1String("Rect") && l.Clave != QLatin1String("Line"))
            continue;
        // Padded so that the colour arguments can be written even when the format's line leaves
        // them out.
        while (l.Argumentos.size() < 16)
            l.Argumentos << QString();
        marcos.push_back({l, Truncar(l.Argumento(1)), Truncar(l.Argumento(3))});
        m = std::max(m, marcos.back().y2);
    }
    const int fin = Formato->FinLineas;
    // All the white copies go first; in a single pass, the white of one frame could cover a
    // neighbour that had already been redrawn.
    for (TMarco c : marcos) {
        if (c.y2 < fin)
            continue;
        c.l.Argumentos[5] = QStringLiteral("Blanco");
        if (c.l.Clave == QLatin1String("Rect"))
            c.l.Argumentos[7] = QStringLiteral("Blanco");
        // The empty second argument matters only for keys EjecutarItem does not know, and Rect and
        // Line are known.
        EjecutarItem(c.l, QString());
    }
    for (TMarco c : marcos) {
        const int g = std::max(c.y1, c.y2);
        if (g < fin || g > m)
            continue;
        // A horizontal line moves as a whole, so both ends get the new height. For a rectangle or
        // an upright line only argument 3 changes, which stretches it and leaves its top in place.
        if (c.l.Clave == QLatin1String("Line") && c.y1 == c.y2)
            c.l.Argumentos[1] = QString::number(g + a);
        c.l.Argumentos[3] = QString::number(g + a);
        EjecutarItem(c.l, QString());
    }
}

// Draws the identifier and the QR code in a band of 40 at the bottom of the page. The band is won
// by shortening the header's frames and raising the final footer by the same amount, so this has
// to run before that footer is drawn.
void TMotorImpreso::BloqueTicketBAI()
{
    Marcar(false, false);
    // The 40 are turned into rows to see if the band is free: with a height of 5 and a maximum of
    // 30, 40 / 5 = 8 rows are needed, so more than 22 printed rows force a new page.
    const int alto = Formato->AlturaLinea;
    // A format without a line height has no room to test: the block goes where it is.
    const bool forzada = alto > 0 && FNumeroLinea - 1 > Formato->NumeroLineasMax - 40 / alto;
    if (forzada)
        SaltoPagina(false, true);
    // From here a is the lowest edge and b the right edge of the frames; the block is placed from
    // these two.
    int a = 0, b = 0;
    for (const QString& linea : Formato->InstrucCab) {
        const TLineaFormato l = Formato->PartirLinea(linea);
        if (l.Clave == QLatin1String("Rect") || l.Clave == QLatin1String("Line")) {
            a = std::max(a, Truncar(l.Argumento(3)));
            b = std::max(b, l.Argumento(2).trimmed().toInt());
        }
    }
    RedibujarMarcos(-40);
    // The forced page has no rows of its own, so a note is set where its first description would
    // stand, with the x and width of that field. The flags are those of the header at this point,
    // so InicioLineas is a position on the page and no line offset is added.
    if (forzada) {
        for (const QString& linea : Formato->InstrucLin) {
            if (!linea.startsWith(QLatin1String("Camp=")) || !linea.contains(QLatin1String("Descripcion")))
                continue;
            const TLineaFormato l = Formato->PartirLinea(linea);
            EjecutarLinea(QStringLiteral("Text=%1;%2;%3;Página forzada por normativa TicketBAI")
                              .arg(l.Argumento(0))
                              .arg(Formato->InicioLineas)
                              .arg(l.Argumento(2)));
            break;
        }
    }
    int maximo = a;
    // Starts from the header's lowest edge, so maximo ends as the lowest edge of header and footer
    // together, before the shift. The changed section is used by ImprimirDocumento, which restores
    // the original afterwards.
    Formato->InstrucPie = Desplazar(Formato->InstrucPie, -40, &maximo);
    a = maximo;
    for (const QString& linea : Formato->InstrucPie) {
        const TLineaFormato l = Formato->PartirLinea(linea);
        if (l.Clave == QLatin1String("Rect") || l.Clave == QLatin1String("Line"))
            b = std::max(b, l.Argumento(2).trimmed().toInt());
    }
    // Back to black without styles; the empty name leaves the font family as the header or the
    // note left it.
    EjecutarLinea(QStringLiteral("Font=;;Negro;"));
    // The block centres on the A5 sheet's true width, 148 mm, not on the 149 mm of the page
    // model; every other paper takes the page model's width.
    const int w = Formato->Formato == QLatin1String("A5") ? 148 : Formato->Pagina.width();
    const bool apaisado = Formato->Pagina.height() < Formato->Pagina.width();
    // Without frames there is no right edge to align with, so the page width stands in.
    if (b == 0)
        b = w;
    // With a = 270 the identifier stands at 235 and the code fills 240 to 270, inside the freed
    // band. On a portrait page 210 wide the code is centred from 90 to 120; on a landscape one it
    // goes to the right, from b - 35 to b - 5.
    if (!apaisado) {
        EjecutarLinea(QStringLiteral("Camp=0;%1;%2;IdTicketBAI;C").arg(a - 35).arg(w));
        const int x = w / 2 - 15;
        EjecutarLinea(QStringLiteral("QRCd=%1;%2;%3;%4;QRTicketBAI").arg(x).arg(a - 30).arg(x + 30).arg(a));
    } else {
        EjecutarLinea(QStringLiteral("Camp=0;%1;%2;IdTicketBAI;D").arg(a - 35).arg(b));
        const int x = b - 35;
        EjecutarLinea(QStringLiteral("QRCd=%1;%2;%3;%4;QRTicketBAI").arg(x).arg(a - 30).arg(x + 30).arg(a));
    }
    Marcar(false, true);
}

// ---- items -----------------------------------------------------------------------------------

void TMotorImpreso::EjecutarSeccion(const QStringList& seccion)
{
    // Detenido is looked at before each item, so a page refused in the middle of a section ends it
    // there.
    for (const QString& linea : seccion) {
        if (Detenido)
            return;
        EjecutarLinea(linea);
    }
}

void TMotorImpreso::EjecutarLinea(const QString& linea)
{
    // Blank keys and lines that begin with two slashes are skipped, so a format can hold notes.
    const TLineaFormato l = Formato->PartirLinea(linea);
    if (l.Clave.isEmpty() || l.Clave.startsWith(QLatin1String("//")))
        return;
    EjecutarItem(l, linea);
}

void TMotorImpreso::EjecutarItem(const TLineaFormato& l, const QString& linea)
{
    const QString& k = l.Clave;
    try {
        // In the preview the first drawn item opens a page if none is open. Asci is left out
        // because it sends codes to a printer and draws nothing.
        if (!FPagina && EsPantalla() && k != QLatin1String("Asci"))
            NuevaPagina();
        if (FContinuacion && k != QLatin1String("Camp"))
            return; // memo continuation rows draw only their fields
        if (k == QLatin1String("Text"))
            ItemText(l);
        else if (k == QLatin1String("Vari"))
            ItemVari(l);
        else if (k == QLatin1String("Camp"))
            ItemCamp(l);
        else if (k == QLatin1String("Conc"))
            ItemConc(l);
        else if (k == QLatin1String("Expr"))
            ItemExpr(l);
        else if (k == QLatin1String("Suma"))
            ItemSuma(l);
        else if (k == QLatin1String("ISum"))
            ItemISum(l);
        else if (k == QLatin1String("Font"))
            ItemFont(l);
        else if (k == QLatin1String("Rect"))
            ItemRect(l);
        else if (k == QLatin1String("Line"))
            ItemLine(l);
        else if (k == QLatin1String("Graf"))
            ItemGraf(l);
        else if (k == QLatin1String("CBar"))
            ItemCBar(l);
        else if (k == QLatin1String("DMtx"))
            ItemDMtx(l);
        else if (k == QLatin1String("QRCd"))
            ItemQRCd(l);
        else if (k == QLatin1String("Asci"))
            ItemAsci(l);
        else if (!linea.isEmpty()) {
            // The key changed the format, but positions are computed from the copies in Mapeo, so
            // the margins are carried over for the items that follow.
            Formato->Execute(linea); // a system key written in a section
            Mapeo.MargenX = Formato->MargenX;
            Mapeo.MargenY = Formato->MargenY;
        }
    } catch (const std::exception&) {
        // Each item is drawn inside its own guard: a bad value draws nothing.
    }
}

// Fields come from the lines table only while the lines section is marked and a lines dataset is
// set; headers and footers read Cabecera. The result can be null, which Campo checks.
TDataSet* TMotorImpreso::TablaActual() const
{
    return Mapeo.EstaProcesandoLineas && FLineas ? FLineas : Cabecera;
}

TField* TMotorImpreso::Campo(const QString& nombre) const
{
    TDataSet* t = TablaActual();
    return t ? t->FindField(nombre) : nullptr;
}

QString TMotorImpreso::TextoCampo(const QString& nombre) const
{
    const TField* f = Campo(nombre);
    return f ? f->AsString() : QString();
}

void TMotorImpreso::ItemText(const TLineaFormato& l)
{
    DibujarTexto(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                 TFormatoImpreso::LeerNumero(l.Argumento(2)), l.Argumento(3), l.Argumento(4));
}

void TMotorImpreso::ItemVari(const TLineaFormato& l)
{
    const QString nombre = l.Argumento(3);
    // A time set in Ahora replaces the clock, so the dates of a run can be held fixed.
    const QDateTime ahora = Ahora.value_or(QDateTime::currentDateTime());
    QString v;
    if (nombre == QLatin1String("NumeroPagina"))
        v = QString::number(NumeroPagina);
    else if (nombre == QLatin1String("ContadorPaginas"))
        v = QString::number(ContadorPaginas);
    else if (nombre == QLatin1String("NumeroCopia"))
        v = QString::number(NumeroCopia);
    else if (nombre.startsWith(QLatin1String("OriginalCopia"))) {
        // The two words can be given after the name: "OriginalCopia,Cliente,Archivo" prints
        // Cliente on copy 1 and Archivo on the others. The default words come in only when both
        // are missing; if one is given, the other stays blank.
        QString original = nombre.section(QLatin1Char(','), 1, 1);
        QString copia = nombre.section(QLatin1Char(','), 2, 2);
        if (original.isEmpty() && copia.isEmpty()) {
            original = QStringLiteral("ORIGINAL");
            copia = QStringLiteral("COPIA");
        }
        v = NumeroCopia == 1 ? original : copia;
    } else if (nombre == QLatin1String("FechaImpresion"))
        v = ahora.toString(QStringLiteral("dd/MM/yyyy"));
    else if (nombre == QLatin1String("FechaYHoraImpresion"))
        v = ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    else if (nombre == QLatin1String("NombreEmpresa"))
        v = NombreEmpresa;
    else if (const auto dato = DatosEmpresa.find(nombre); dato != DatosEmpresa.end())
        v = dato->second;
    else
        return;
    DibujarTexto(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                 TFormatoImpreso::LeerNumero(l.Argumento(2)), v, l.Argumento(4));
}

QString TMotorImpreso::Formatear(double valor, const TLineaFormato& l, int desde,
                                 const QString& campo) const
{
    // Three arguments from desde on hold the forms for positive, negative and zero. Without the
    // first, the template of the field named in campo is used, so an item with no mask follows its
    // field's format.
    QString positiva = l.Argumento(desde);
    if (positiva.isEmpty())
        positiva = PlantillaCampo ? PlantillaCampo(campo) : QString();
    return FormatoInforme::FormatearNumero(valor, MascaraItem(l, desde, positiva));
}

QString TMotorImpreso::MascaraItem(const TLineaFormato& l, int desde, const QString& positiva)
{
    // The zero form stands on its own: "0.00;;-" prints "-" for zero with no negative form.
    const QString negativa = l.Argumento(desde + 1);
    const QString cero = l.Argumento(desde + 2);
    if (!cero.isEmpty())
        return positiva + QLatin1Char(';') + negativa + QLatin1Char(';') + cero;
    // Forms that are not given are left off the end: "0.00" and "(0.00)" give "0.00;(0.00)", and a
    // positive form alone is passed on unchanged.
    if (!negativa.isEmpty())
        return positiva + QLatin1Char(';') + negativa;
    return positiva;
}

// Turns a field into the text to print, by its type. Hidden fields and nulls give an empty text,
// so a missing amount prints as nothing and not as 0.
QString TMotorImpreso::TextoValorCampo(TField* f, const TLineaFormato& l, int parte) const
{
    if (CampoNoVisible && CampoNoVisible(f->FieldName()))
        return {};
    if (f->IsNull())
        return {};
    switch (f->DataType()) {
    case ftTime:
        return f->AsDateTime().toString(QStringLiteral("HH:mm:ss"));
    case ftDate:
    case ftDateTime: {
        const QDateTime d = f->AsDateTime();
        // 30 December 1899 is day zero of the platform's date type, so it stands for a date left
        // empty and prints nothing.
        if (d.date() == QDate(1899, 12, 30) || !d.isValid())
            return {};
        // A time of exactly midnight is taken as a plain date and printed without hours.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                        : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        break;
    }
    if (f->IsDecimal() || f->DataType() == ftFloat || f->DataType() == ftCurrency ||
        f->DataType() == ftBCD)
        return Formatear(f->AsFloat(), l, 5, f->FieldName());
    // An integer without a mask prints as it is; the field's template is not asked for, unlike for
    // the decimal types above.
    if (f->IsInteger()) {
        if (l.Argumento(5).isEmpty())
            return f->AsString();
        return FormatoInforme::FormatearNumero(f->AsFloat(), MascaraItem(l, 5, l.Argumento(5)));
    }
    // Picks one piece of a text divided by semicolons, counting from 1: part 2 of "a;b;c" is "b".
    if (parte > 0)
        return f->AsString().section(QLatin1Char(';'), parte - 1, parte - 1);
    return f->AsString();
}

// Draws a field, trying the special cases in order: continuation rows, test mode, analysis groups
// and memos, and then plain values. The order matters, since a continuation row must take its text
// from FMemos and not read the field again.
void TMotorImpreso::ItemCamp(const TLineaFormato& l)
{
    const double x = TFormatoImpreso::LeerNumero(l.Argumento(0));
    const double y = TFormatoImpreso::LeerNumero(l.Argumento(1));
    const double w = TFormatoImpreso::LeerNumero(l.Argumento(2));
    QString nombre = l.Argumento(3);
    int parte = 0;
    // A name may ask for a part, as in "Notas,2". If what follows the comma is not a number, the
    // part is 0 and the whole text is printed.
    if (nombre.contains(QLatin1Char(','))) {
        parte = nombre.section(QLatin1Char(','), 1).trimmed().toInt();
        nombre = nombre.section(QLatin1Char(','), 0, 0);
    }
    if (!nombre.contains(QLatin1Char('.'))) {
        // The cleaned name is also the key under which FlujoMemo stores the memo's lines, so it is
        // settled before the lookup in a continuation row.
        nombre.replace(QStringLiteral("ñ"), QStringLiteral("n")).remove(QLatin1Char('-'));
    }
    if (FContinuacion) {
        // A continuation row holds only the memo's line of each flowing field.
        const auto it = FMemos.find(FContinuacion->Linea);
        if (it == FMemos.end() || !it->second.count(nombre))
            return;
        // Memos hold their alignment in argument 5, because argument 4 is their number of lines;
        // other fields have it in argument 4.
        DibujarTexto(x, y, w, it->second.at(nombre), l.Argumento(5));
        return;
    }
    if (EsPrueba()) {
        DibujarTexto(x, y, w, AbreviarReferencias(nombre), l.Argumento(4));
        return;
    }
    if (EsNombreGrupoAnalisis(nombre)) {
        DibujarTexto(x, y, w, GrupoAnalisis ? GrupoAnalisis(nombre, TablaActual()) : QString(),
                     l.Argumento(4));
        return;
    }
    const bool enlazado = nombre.contains(QLatin1Char('.'));
    TField* f = enlazado ? CampoEnlazado(nombre) : Campo(nombre);
    if (!f)
        return;
    // For a part of a memo the line breaks count as semicolons too. The pair is replaced before
    // the single character, or each break would leave a carriage return in the text.
    if (EsMemo(f)) {
        FlujoMemo(parte > 0 ? f->AsString()
                                  .replace(QLatin1String("\r\n"), QLatin1String(";"))
                                  .replace(QLatin1Char('\n'), QLatin1Char(';'))
                                  .section(QLatin1Char(';'), parte - 1, parte - 1)
                            : f->AsString(),
                  l, nombre, !enlazado);
        return;
    }
    // Amounts of the lines themselves are dropped when CeroEnLineaTexto says so; linked fields are
    // printed regardless.
    if (!enlazado && f->IsNumeric() && CeroEnLineaTexto(f->AsFloat()))
        return;
    QString texto = TextoValorCampo(f, l, parte);
    if (!l.Argumento(8).isEmpty() && Traducir)
        texto = Traducir(texto, l.Argumento(8));
    DibujarTexto(x, y, w, texto, l.Argumento(4));
}

// Accepts "table.field" or "table.link.field"; any other number of parts gives null. The linked
// table is positioned from the current row, so the same reference can give another record on the
// next line.
TField* TMotorImpreso::CampoEnlazado(const QString& referencia) const
{
    const QStringList partes = referencia.split(QLatin1Char('.'));
    if (!Enlaces || (partes.size() != 2 && partes.size() != 3))
        return nullptr;
    const QString enlace = partes.size() == 3 ? partes[1] : QString();
    TXOQTable* tabla = Enlaces->Posicionar(partes.first(), enlace, TablaActual());
    return tabla ? tabla->FindField(partes.last()) : nullptr;
}

QString TMotorImpreso::ValorEnlazado(const QString& referencia) const
{
    return Enlaces ? ValorTablaEnlazada(referencia, TablaActual(), *Enlaces) : QString();
}

// Joins terms separated by "+": a quoted text, a linked reference with a dot, or a plain field.
// Blanks around a term do not count, so wanted blanks go inside quotes, as in Nombre+" - "+Ciudad.
// A missing field adds nothing.
QString TMotorImpreso::Concatenacion(const QString& texto) const
{
    static const QChar kMas(0xE000);
    QString t = texto;
    // A plus sign to be printed is written as \+, also inside quotes, because the split does not
    // look at them. It is swapped for a private-use character and comes back after the split.
    t.replace(QLatin1String("\\+"), QString(kMas));
    QString r;
    for (QString termino : t.split(QLatin1Char('+'))) {
        termino = termino.trimmed();
        termino.replace(kMas, QLatin1Char('+'));
        // Quotes are tested before the dot, so a literal such as "S.A." is not taken for a linked
        // reference.
        if (termino.startsWith(QLatin1Char('"'))) {
            QString literal = termino.mid(1);
            if (literal.endsWith(QLatin1Char('"')))
                literal.chop(1);
            r += literal == QLatin1String("CHR(13)CHR(10)") ? QStringLiteral("\r\n") : literal;
        } else if (termino.contains(QLatin1Char('.'))) {
            r += ValorEnlazado(termino);
        } else {
            r += TextoCampo(termino);
        }
    }
    return r;
}

void TMotorImpreso::ItemConc(const TLineaFormato& l)
{
    const QString texto = EsPrueba() ? AbreviarReferencias(l.Argumento(3)) : Concatenacion(l.Argumento(3));
    DibujarTexto(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                 TFormatoImpreso::LeerNumero(l.Argumento(2)), texto, l.Argumento(4));
}

// Works strictly from left to right without precedence: 2 + 3 * 4 gives 20. Operators need a blank
// on each side to be recognised. A division by zero gives 0, and so does a field that is not
// found. The last operand read is left in ultimo, whose template ItemExpr uses for the result.
double TMotorImpreso::Expresion(const QString& texto, QString& ultimo) const
{
    static const QRegularExpression re(QStringLiteral(" ([-+*x/]) "));
    QStringList operandos;
    QStringList operadores;
    int desde = 0;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        operandos << texto.mid(desde, m.capturedStart() - desde);
        operadores << m.captured(1);
        desde = int(m.capturedEnd());
    }
    operandos << texto.mid(desde);
    auto valor = [this, &ultimo](QString op) {
        op = op.trimmed();
        op.remove(QRegularExpression(QStringLiteral("[-+*/]")));
        ultimo = op;
        bool ok = false;
        const double n = TFormatoImpreso::LeerNumero(op);
        op.toDouble(&ok);
        // A name reads as 0 just as a zero does, so a 0 is accepted as a constant only when the
        // text really parses as a number; otherwise it is looked up as a field.
        if (n != 0 || ok || op == QLatin1String("0"))
            return n;
        // A linked value arrives as text, so its thousands dots are taken out before it is read.
        if (op.contains(QLatin1Char('.')))
            return TFormatoImpreso::LeerNumero(ValorEnlazado(op).remove(QLatin1Char('.')));
        const TField* f = Campo(op);
        return f ? f->AsFloat() : 0.0;
    };
    double r = valor(operandos.first());
    for (int i = 0; i < operadores.size(); ++i) {
        const double v = valor(operandos[i + 1]);
        const QString& o = operadores[i];
        if (o == QLatin1String("+"))
            r += v;
        else if (o == QLatin1String("-"))
            r -= v;
        else if (o == QLatin1String("*") || o == QLatin1String("x"))
            r *= v;
        else
            r = v == 0 ? 0 : r / v;
    }
    return r;
}

void TMotorImpreso::ItemExpr(const TLineaFormato& l)
{
    QString texto;
    if (EsPrueba())
        texto = AbreviarReferencias(l.Argumento(3));
    else {
        QString ultimo;
        const double v = Expresion(l.Argumento(3), ultimo);
        // Keeps a zero result off a text line, as ItemCamp does for fields.
        if (CeroEnLineaTexto(v))
            return;
        texto = Formatear(v, l, 5, ultimo);
    }
    DibujarTexto(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                 TFormatoImpreso::LeerNumero(l.Argumento(2)), texto, l.Argumento(4));
}

// Prints an accumulator in a header or footer; inside the lines section it does nothing. A name
// that is not among the format's sums draws nothing, except in test mode, where the name itself is
// shown.
void TMotorImpreso::ItemSuma(const TLineaFormato& l)
{
    if (Mapeo.EstaProcesandoLineas)
        return;
    const QString campo = l.Argumento(3);
    QString texto = AbreviarReferencias(campo);
    if (!EsPrueba()) {
        const auto it = std::find_if(Sumas.begin(), Sumas.end(), [&](const auto& s) {
            return s.first.compare(campo, Qt::CaseInsensitive) == 0;
        });
        if (it == Sumas.end())
            return;
        texto = Formatear(it->second, l, 5, campo);
    }
    DibujarTexto(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                 TFormatoImpreso::LeerNumero(l.Argumento(2)), texto, l.Argumento(4));
}

// Sets a sum back to zero. Placed after a Suma in the carry-over footer, it turns the running
// total into a subtotal for each page.
void TMotorImpreso::ItemISum(const TLineaFormato& l)
{
    if (Mapeo.EstaProcesandoLineas || EsPrueba())
        return;
    for (auto& s : Sumas) {
        if (s.first.compare(l.Argumento(0), Qt::CaseInsensitive) == 0) {
            s.second = 0;
            return;
        }
    }
}

// Changes the font for the items that follow. An empty name or a size of 0 keeps the present one,
// but colour and styles are set anew each time, so an item that names neither goes back to black
// and plain.
void TMotorImpreso::ItemFont(const TLineaFormato& l)
{
    if (Formato->EsModoTexto)
        return;
    if (!l.Argumento(0).isEmpty())
        FFuente.Nombre = l.Argumento(0);
    const int tamano = TFormatoImpreso::LeerEntero(l.Argumento(1));
    // The size shrinks with the layout, by the vertical compression unless that is 1, and the
    // decimals are cut: 10 points at 0.85 give 8.
    if (tamano != 0)
        FFuente.Tamano = int(tamano * (Mapeo.CompresionY == 1 ? Mapeo.CompresionX : Mapeo.CompresionY));
    FFuente.Color = LeerColor(l.Argumento(2));
    FFuente.Estilo = 0;
    for (const QString& estilo : l.Argumento(3).split(QLatin1Char(',')))
        FFuente.Estilo |= EstiloPorNombre(estilo.trimmed());
    CambiarFuentePagina();
}

void TMotorImpreso::CambiarFuentePagina()
{
    if (FPagina)
        FPagina->CambiarFuente(FFuente.Nombre, FFuente.Tamano, FFuente.Color, FFuente.Estilo);
}

// ---- texts -----------------------------------------------------------------------------------

double TMotorImpreso::XMM(double x) const
{
    // The margin was divided by the compression in PosicionX, and multiplying the sum brings it
    // back: x = 100, margin 5 and compression 0.9 give 95 mm.
    return Mapeo.PosicionX(x) * (Formato->EsModoTexto ? kColumnaTextoMM : Mapeo.CompresionX);
}

double TMotorImpreso::YMM(double y) const
{
    return Mapeo.PosicionY(y) * (Formato->EsModoTexto ? kLineaTextoMM : Mapeo.CompresionY);
}

// Scales a length. The margin and label offset belong to positions, so they are left out here.
double TMotorImpreso::AnchoMM(double w) const
{
    return w * (Formato->EsModoTexto ? kColumnaTextoMM : Mapeo.CompresionX);
}

// Measures with the font in FFuente, so the caller has to put the right one there before asking.
double TMotorImpreso::AnchoTexto(const QString& texto) const
{
    return TRenderizadorPagina::AnchoTextoMM(texto, FFuente.Nombre, FFuente.Tamano, FFuente.Estilo);
}

// Draws one text, either as page elements or as raw bytes for a character printer. Format tags
// inside the text may change FFuente, but only for this text: the font is saved first and put back
// on both ways out.
void TMotorImpreso::DibujarTexto(double x, double y, double w, const QString& textoOriginal,
                                 const QString& alineacionOriginal)
{
    QString texto = textoOriginal;
    QString alineacion = alineacionOriginal;
    if (EsLeyendaPrimeraPagina(texto) && NumeroPagina != 1)
        return;
    // A provisional document must not carry the word for an invoice, so these titles are blanked
    // outside the lines section when TicketBAI or SDH is in use.
    if (!Mapeo.EstaProcesandoLineas && (TieneTicketBAI || TieneSDH) &&
        MarcaAgua.toUpper() == QLatin1String("PROVISIONAL") && EsPalabraFactura(texto))
        texto.clear();
    const TFuenteActual guardada = FFuente;
    texto = AplicarEtiquetasFormato(texto, FFuente);
    if (texto.contains(kUltimaLinea)) {
        texto = texto.left(texto.indexOf(kUltimaLinea));
        if (alineacion == QLatin1String("J"))
            alineacion.clear();
    }
    if (Formato->EsModoTexto && !EsPantalla()) {
        DibujarTextoCrudo(x, y, w, texto);
        FFuente = guardada;
        return;
    }
    if (!FPagina)
        NuevaPagina();
    CambiarFuentePagina();
    // The page takes texts by their left edge, so right and centred alignment are made with
    // leading blanks. With 50 mm of width, 30 of text and 1 per blank, 20 fit: centring puts 10
    // and right alignment 19, one less than fit. A text wider than its box gets none.
    const double anchoW = AnchoMM(w);
    if (w != 0 && (alineacion == QLatin1String("D") || alineacion == QLatin1String("C"))) {
        // The floor keeps the division below away from zero if the font measures no width for a
        // blank.
        const double blanco = std::max(0.01, AnchoTexto(QStringLiteral(" ")));
        int n = int(std::nearbyint((anchoW - AnchoTexto(texto)) / blanco));
        if (alineacion == QLatin1String("C"))
            n /= 2;
        else if (n > 0)
            n -= 1;
        if (n > 0)
            texto.prepend(QString(n, QLatin1Char(' ')));
    }
    const double px = XMM(x), py = YMM(y);
    const QStringList palabras = texto.split(QLatin1Char(' '));
    if (w > 0 && alineacion == QLatin1String("J") && palabras.size() > 1) {
        // The free width spread over the blanks.
        const double libre = anchoW - AnchoTexto(texto);
        // Each gap is a normal blank plus its share of the free width: 10 mm left over 5 gaps add
        // 2 mm to each. A text already too wide gets normal gaps and no negative ones. At least
        // two words are needed, which also keeps the divisor above 0.
        const double hueco = AnchoTexto(QStringLiteral(" ")) + std::max(0.0, libre) / (palabras.size() - 1);
        double cx = px;
        for (const QString& palabra : palabras) {
            // Two blanks in a row give an empty word; nothing is drawn for it, but it still takes
            // its gap.
            if (!palabra.isEmpty())
                FPagina->Texto(cx, py, palabra);
            cx += AnchoTexto(palabra) + hueco;
        }
    } else if (!texto.isEmpty()) {
        // A width cuts the text at the item's right edge (not a justified one: it fills it).
        const bool cortar = w > 0 && alineacion != QLatin1String("J");
        FPagina->Texto(px, py, texto, cortar ? anchoW : 0);
    }
    FFuente = guardada;
    CambiarFuentePagina();
}

void TMotorImpreso::DibujarTextoCrudo(double x, double y, double w, const QString& texto)
{
    const int linea = int(std::nearbyint(Mapeo.PosicionY(y)));
    QByteArray bytes;
    if (linea <= Mapeo.PosYModoTexto) {
        for (int i = linea; i < Mapeo.PosYModoTexto; ++i)
            bytes += QByteArrayLiteral("\x1Bj$");
    } else {
        bytes += QByteArray(linea - Mapeo.PosYModoTexto, '\n');
    }
    QString t = texto;
    const int ancho = int(std::nearbyint(w));
    // In text mode the width counts characters; 0 means the text is not cut.
    if (ancho != 0)
        t = t.left(ancho);
    // The last text ended with a carriage return, so the column is reached with blanks counted
    // from the left edge. That is also how several items share one line in whatever order they
    // come.
    bytes += QByteArray(int(std::nearbyint(Mapeo.PosicionX(x))), ' ');
    bytes += TextoCrudo(t);
    bytes += '\r';
    // Has to match where the paper really is; the next text computes its movement from it.
    Mapeo.PosYModoTexto = linea;
    if (Salida)
        Salida->Crudo(bytes);
}

void TMotorImpreso::ItemAsci(const TLineaFormato& l)
{
    if (EsPantalla() || !Salida)
        return;
    // The arguments were split at ";": the codes are the whole text after "=".
    Salida->Crudo(TextoCrudo(TextoCodigosAsci(l.Argumentos.join(QLatin1Char(';')))));
}

// ---- memo flow -------------------------------------------------------------------------------

QStringList TMotorImpreso::PartirMemo(const QString& textoMemo, double anchoMM)
{
    // Breaks a memo into printable lines that fit the given width. The result holds at least one
    // line, because even an empty text gives one paragraph, and an empty paragraph stays as a
    // blank line.
    QString texto = textoMemo;
    if (texto.startsWith(QLatin1String("(Memo)")))
        texto = texto.mid(6);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lineas;
    QString prefijo;
    const TFuenteActual guardada = FFuente;
    for (QString parrafo : texto.split(QLatin1Char('\n'))) {
        TFuenteActual fuente = guardada;
        const TEtiquetasTexto e = LeerEtiquetas(parrafo);
        // Tags at the start of a paragraph stay in force for the next ones until other tags
        // replace them. They are put before every line, because DibujarTexto restores the font
        // after each text and would lose them from the second line on.
        if (!e.Prefijo.isEmpty()) {
            prefijo = e.Prefijo;
            int blancos = 0;
            while (blancos < e.Texto.size() && e.Texto[blancos] == QLatin1Char(' '))
                ++blancos;
            parrafo = e.Texto.mid(blancos);
        }
        // Applied to a font that starts from the saved one, so the words are measured with the
        // size and style they will be drawn in.
        AplicarEtiquetasFormato(prefijo + QLatin1Char(' '), fuente);
        FFuente = fuente;
        if (parrafo.isEmpty()) {
            lineas << prefijo + QLatin1Char(' ');
            continue;
        }
        QString linea;
        bool primera = true;
        for (const QString& palabra : parrafo.split(QLatin1Char(' '))) {
            const QString conBlanco = palabra + QLatin1Char(' ');
            // Words are added while the line, without its closing blank, still fits. A word wider
            // than the box is not split: it goes alone on its line and DibujarTexto cuts it there.
            if (AnchoTexto((linea + conBlanco).trimmed()) <= anchoMM || linea.isEmpty()) {
                if (linea.isEmpty() && primera && AnchoTexto(palabra) > anchoMM)
                    lineas << prefijo; // an overlong first word stands after an empty line
                linea += conBlanco;
            } else {
                lineas << prefijo + linea;
                linea = conBlanco;
            }
            primera = false;
        }
        lineas << prefijo + linea;
    }
    // Measuring went through FFuente, so the caller's font is put back.
    FFuente = guardada;
    for (QString& l : lineas)
        l.remove(QLatin1Char('\t'));
    return lineas;
}

// Prints a memo in one of two ways. Inside the lines section the first line goes out now, and the
// others are left in FMemos for ImprimirLineas to print as rows of their own. Elsewhere up to the
// asked number of lines is drawn downwards from y, and with 0 lines nothing is drawn.
void TMotorImpreso::FlujoMemo(const QString& texto, const TLineaFormato& l, const QString& campo,
                              bool continuaEnFilas)
{
    const int numLineas = TFormatoImpreso::LeerEntero(l.Argumento(4));
    if (numLineas == 0 && !Mapeo.EstaProcesandoLineas)
        return;
    if (texto.isEmpty())
        return;
    const double x = TFormatoImpreso::LeerNumero(l.Argumento(0));
    const double y = TFormatoImpreso::LeerNumero(l.Argumento(1));
    const double w = TFormatoImpreso::LeerNumero(l.Argumento(2));
    const QString alineacion = l.Argumento(5);
    QStringList lineas = PartirMemo(texto, AnchoMM(w));
    if (lineas.isEmpty())
        return;
    if (Mapeo.EstaProcesandoLineas) {
        // A memo of one line is also its own last line and must not be justified.
        if (lineas.size() == 1)
            lineas.first() += kUltimaLinea;
        DibujarTexto(x, y, w, lineas.first(), alineacion);
        // Only a field of the lines themselves continues on further lines; a linked memo
        // prints its first line.
        for (int q = 1; continuaEnFilas && q < lineas.size(); ++q)
            FMemos[q][campo] = lineas[q] + (q == lineas.size() - 1 ? kUltimaLinea : QString());
        return;
    }
    // The step between lines is the font height in millimetres plus 15 percent, cut to a whole
    // number: 10 points give 3.53 * 1.15 = 4.06, so 4. In text mode the step is one line.
    double paso = Formato->EsModoTexto ? 1.0 : std::trunc(FFuente.Tamano * 25.4 / 72.0 * 1.15);
    if (paso < 1)
        paso = 1;
    // Lines beyond the number the item allows are not printed.
    const int n = std::min<int>(numLineas, int(lineas.size()));
    for (int q = 0; q < n; ++q) {
        QString linea = lineas[q];
        // Only the memo's true last line is marked. If the memo is cut short, the last line drawn
        // is still justified like the rest.
        if (alineacion == QLatin1String("J") && q == lineas.size() - 1)
            linea += kUltimaLinea;
        DibujarTexto(x, y + q * paso, w, linea, alineacion);
    }
}

// ---- graphics --------------------------------------------------------------------------------

void TMotorImpreso::ItemRect(const TLineaFormato& l)
{
    if (!FPagina)
        return;
    const double x1 = XMM(TFormatoImpreso::LeerNumero(l.Argumento(0)));
    const double y1 = YMM(TFormatoImpreso::LeerNumero(l.Argumento(1)));
    const double x2 = XMM(TFormatoImpreso::LeerNumero(l.Argumento(2)));
    const double y2 = YMM(TFormatoImpreso::LeerNumero(l.Argumento(3)));
    // A pen width that is missing, zero or negative is drawn as 1.
    const int ancho = std::max(1, TFormatoImpreso::LeerEntero(l.Argumento(4), 1));
    FPagina->Rectangulo(x1, y1, x2, y2, ancho, LeerColor(l.Argumento(5)), EstiloLapiz(l.Argumento(6)),
                        LeerColor(l.Argumento(7)),
                        l.Argumento(8) == QLatin1String("Solido") ? TBrushStyle::bsSolid
                                                                   : TBrushStyle::bsClear);
    // The corner radii are set on the element just added, so nothing may be appended in between.
    // They are lengths and take the scale without the margin.
    FPagina->Elementos.back().RadioX = AnchoMM(TFormatoImpreso::LeerNumero(l.Argumento(9)));
    FPagina->Elementos.back().RadioY =
        TFormatoImpreso::LeerNumero(l.Argumento(10)) * (Formato->EsModoTexto ? kLineaTextoMM : Mapeo.CompresionY);
}

void TMotorImpreso::ItemLine(const TLineaFormato& l)
{
    if (!FPagina)
        return;
    FPagina->Linea(XMM(TFormatoImpreso::LeerNumero(l.Argumento(0))),
                   YMM(TFormatoImpreso::LeerNumero(l.Argumento(1))),
                   XMM(TFormatoImpreso::LeerNumero(l.Argumento(2))),
                   YMM(TFormatoImpreso::LeerNumero(l.Argumento(3))),
                   std::max(1, TFormatoImpreso::LeerEntero(l.Argumento(4), 1)),
                   LeerColor(l.Argumento(5)), EstiloLapiz(l.Argumento(6)));
}

void TMotorImpreso::DibujarImagen(double x1, double y1, double x2, double y2, const QImage& imagen)
{
    if (!FPagina || imagen.isNull())
        return;
    const double ax = XMM(x1), ay = YMM(y1);
    // Only when both x2 and y2 are 0 does the picture keep its own size; with either one given, it
    // is stretched to the box.
    if (x2 != 0 || y2 != 0) {
        FPagina->Imagen(ax, ay, XMM(x2), YMM(y2), imagen);
        return;
    }
    // At its own size: its pixels at the resolution the picture states (96 ppi when none).
    const double ppmX = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() / 1000.0 : 96 / 25.4;
    const double ppmY = imagen.dotsPerMeterY() > 0 ? imagen.dotsPerMeterY() / 1000.0 : 96 / 25.4;
    FPagina->Imagen(ax, ay, ax + imagen.width() / ppmX, ay + imagen.height() / ppmY, imagen);
}

void TMotorImpreso::DibujarModulos(double x1, double y1, double x2, double y2, const QImage& modulos)
{
    if (!FPagina || modulos.isNull())
        return;
    if (x2 == 0 && y2 == 0) {
        // At its own size: one module a screen pixel.
        FPagina->Barras(XMM(x1), YMM(y1), XMM(x1) + modulos.width() * 25.4 / 96,
                        YMM(y1) + modulos.height() * 25.4 / 96, modulos);
        return;
    }
    FPagina->Barras(XMM(x1), YMM(y1), XMM(x2), YMM(y2), modulos);
}

// Finds a picture from a file name or from a field named after "Camp:". A field may hold the
// picture itself or the name of its file; in the second case the method calls itself with that
// name. A null image comes back when nothing can be read.
QImage TMotorImpreso::LeerImagen(const QString& fuente) const
{
    QByteArray datos;
    if (fuente.startsWith(QLatin1String("Camp:"))) {
        const QString ref = fuente.mid(5);
        if (ref.contains(QLatin1Char('.'))) {
            const QString valor = ValorEnlazado(ref);
            // These references carry the picture's bytes in a text, one character to a byte, and
            // Latin-1 turns them back without loss.
            if (ref.toUpper().contains(QLatin1String("BLOBTAB")))
                datos = valor.toLatin1();
            else
                return LeerImagen(valor);
        } else {
            const TField* f = Campo(ref);
            if (!f)
                return {};
            // Memo fields count as blobs too, but they hold text, so they are read as a file name.
            if (f->IsBlob() && f->DataType() != ftMemo && f->DataType() != ftWideMemo)
                datos = f->Value().toByteArray();
            else
                return LeerImagen(f->AsString());
        }
    } else {
        QString ruta = fuente;
        // A bare name is looked for in the data folder; one with a folder in it is used as given.
        // Backslashes are then turned so that both forms open alike.
        if (!ruta.contains(QLatin1Char('\\')) && !ruta.contains(QLatin1Char('/')))
            ruta = CarpetaDatos + QLatin1Char('/') + ruta;
        ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        datos = f.readAll();
    }
    // Decoded by content: a name's extension says nothing of what a file holds.
    return QImage::fromData(datos);
}

void TMotorImpreso::ItemGraf(const TLineaFormato& l)
{
    if (EsPrueba())
        return;
    const QImage imagen = LeerImagen(l.Argumento(4));
    if (imagen.isNull()) {
        // An item with no source stays silent; a source that cannot be read leaves a line in the
        // process messages, and printing goes on.
        if (!l.Argumento(4).isEmpty())
            TMensajeria::Instance().MensajeProceso +=
                QStringLiteral("\r\nNo se ha podido leer la imagen ") + l.Argumento(4);
        return;
    }
    DibujarImagen(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                  TFormatoImpreso::LeerNumero(l.Argumento(2)), TFormatoImpreso::LeerNumero(l.Argumento(3)),
                  imagen);
}

// Draws a bar code by painting it on a canvas of the box's size, turning that canvas if asked and
// adding it to the page as bars. An unknown type is drawn as EAN13.
void TMotorImpreso::ItemCBar(const TLineaFormato& l)
{
    QString valor = l.Argumento(4);
    if (valor.startsWith(QLatin1String("Camp:"))) {
        const TField* f = Campo(valor.mid(5));
        // When no field has that name, the text after "Camp:" is encoded as it stands.
        valor = f ? f->AsString() : valor.mid(5);
    } else if (valor.startsWith(QLatin1String("Conc:"))) {
        valor = Concatenacion(valor.mid(5));
    }
    const QString tipo = l.Argumento(5);
    TPrintBarcode b;
    b.AutoSizing = false;
    TBarCodeType t = TBarCodeType::EAN13;
    if (tipo == QLatin1String("EAN8"))
        t = TBarCodeType::EAN8;
    else if (tipo == QLatin1String("EAN128"))
        t = TBarCodeType::EAN128;
    else if (tipo == QLatin1String("Code39"))
        t = TBarCodeType::Code39;
    else if (tipo == QLatin1String("Code128"))
        t = TBarCodeType::Code128;
    else if (tipo == QLatin1String("Interleaved2OF5"))
        t = TBarCodeType::Interleaved2Of5;
    else if (tipo == QLatin1String("UPCA")) {
        // A UPC-A code is an EAN-13 with a leading 0, so it keeps that type and gets the extra
        // digit.
        valor.prepend(QLatin1Char('0'));
        b.AutoSizing = true;
    }
    b.SetBarCodeType(t);
    b.SetText(valor);
    const double aumento = TFormatoImpreso::LeerNumero(l.Argumento(6));
    if (aumento != 0)
        b.SetMagnification(aumento);
    double x1 = TFormatoImpreso::LeerNumero(l.Argumento(0)), y1 = TFormatoImpreso::LeerNumero(l.Argumento(1));
    double x2 = TFormatoImpreso::LeerNumero(l.Argumento(2)), y2 = TFormatoImpreso::LeerNumero(l.Argumento(3));
    const QString giro = l.Argumento(7);
    const bool cuarto = giro == QLatin1String("Girar+90") || giro == QLatin1String("Girar-90");
    // Painted at 10 pixels per millimetre, then turned and handed over as vector bars.
    constexpr double kPxMM = 10;
    // Taken as a difference of two positions, so the margin and the label offset cancel out.
    const double anchoMM = std::abs(AnchoMM(x2 - x1)), altoMM = std::abs(YMM(y2) - YMM(y1));
    // A quarter turn swaps the sides, so the canvas is made with them exchanged: a box of 30 by 10
    // mm is painted as 100 by 300 pixels and measures 300 by 100 after the turn. The minimum of 1
    // keeps the image valid for a box with no size.
    const int ancho = std::max(1, int(std::lround((cuarto ? altoMM : anchoMM) * kPxMM)));
    const int alto = std::max(1, int(std::lround((cuarto ? anchoMM : altoMM) * kPxMM)));
    QImage lienzo(ancho, alto, QImage::Format_RGB32);
    lienzo.fill(Qt::white);
    b.Left = 0;
    b.Top = 0;
    b.Width = ancho;
    b.Height = alto;
    b.DensidadX = kPxMM;
    b.DensidadY = kPxMM;
    b.ResolucionPantalla = int(std::lround(kPxMM * 25.4));
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // canvas is turned.
        QPainter p(&lienzo);
        b.DrawBarCode(p, b.ResolucionPantalla, true);
    }
    QTransform giroT;
    // In an image, where y grows downwards, a positive angle turns clockwise; "Girar+90" is
    // therefore a turn to the left.
    if (giro == QLatin1String("Girar+90"))
        giroT.rotate(-90);
    else if (giro == QLatin1String("Girar-90"))
        giroT.rotate(90);
    else if (giro == QLatin1String("Girar180"))
        giroT.rotate(180);
    if (!giroT.isIdentity())
        lienzo = lienzo.transformed(giroT);
    DibujarModulos(x1, y1, x2, y2, lienzo);
}

void TMotorImpreso::ItemDMtx(const TLineaFormato& l)
{
    if (EsPrueba())
        return;
    DibujarModulos(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                   TFormatoImpreso::LeerNumero(l.Argumento(2)), TFormatoImpreso::LeerNumero(l.Argumento(3)),
                   SimboloDataMatrix(Concatenacion(l.Argumento(4))));
}

void TMotorImpreso::ItemQRCd(const TLineaFormato& l)
{
    if (EsPrueba())
        return;
    // This code belongs to the document's first page only, like the captions in
    // EsLeyendaPrimeraPagina.
    if (l.Argumento(4) == QLatin1String("QRSDH") && NumeroPagina != 1)
        return;
    const QString texto = Concatenacion(l.Argumento(4));
    // A document without a code has an empty field or the word null in it; neither is turned into
    // a symbol.
    if (texto.isEmpty() || texto.toLower() == QLatin1String("null"))
        return;
    DibujarModulos(TFormatoImpreso::LeerNumero(l.Argumento(0)), TFormatoImpreso::LeerNumero(l.Argumento(1)),
                   TFormatoImpreso::LeerNumero(l.Argumento(2)), TFormatoImpreso::LeerNumero(l.Argumento(3)),
                   SimboloQR(texto));
}
