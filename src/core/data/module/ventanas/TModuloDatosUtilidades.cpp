// Data-module utilities shared by the area windows: report forms, combo-box value lists,
// progress messages, record warnings, links, outlines and the calendar scale.
#include "core/data/components/TXOQDatabase.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/Informe.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

namespace
{

// Prints and exports reports, builds value lists from SQL, cuts and shows warnings, opens mail and
// web addresses, prunes outlines and paints a calendar scale. The methods are largely independent;
// what they share is the module's set of optional hooks. For printing, for showing a warning and
// for opening an address, a hook that is set replaces the built-in behaviour, while the
// window-opening methods do nothing without theirs. Addresses pass through DireccionSegura before
// they reach a hook or the desktop.
bool ImprimirEnImpresoraNombrada(TInforme& informe, const QString& nombre)
{
    QPrinter impresora(QPrinterInfo::printerInfo(nombre));
    impresora.setDocName(informe.Titulo);
    return EjecutarInforme::Imprimir(informe, impresora);
}

// The module's print dialog (print to file and page numbers), then the report on the printer
// chosen in it.
bool DialogoImpresionSistema(TModuloDatos& modulo, TInforme& informe)
{
    if (!modulo.EjecutarDialogoImpresion(informe.Titulo))
        return false;
    // The printer is read after the dialog has been accepted, because it carries the user's
    // choices. The true returned below means that the dialog was accepted; the result of the
    // printing itself is not passed on.
    EjecutarInforme::Imprimir(informe, modulo.PrintDialog1->Impresora());
    return true;
}
} // namespace

// ---- Report forms ----

bool TModuloDatos::ImprimirQR(TInforme* QuickRep, const QString& ImpresoraPorDefecto)
{
    if (!QuickRep)
        return false;
    // Three ways in order of priority: a printer named by the caller, then the default printer if
    // the parameter turns the dialog off, then the dialog. A named printer never falls through to
    // the other two.
    if (!ImpresoraPorDefecto.isEmpty()) {
        const QStringList impresoras =
            ImpresorasInstaladas ? ImpresorasInstaladas() : QPrinterInfo::availablePrinterNames();
        for (const QString& nombre : impresoras)
            if (nombre.contains(ImpresoraPorDefecto)) {
                // The first printer whose name contains the text is used, with case respected:
                // "Laser" takes "Oficina Laser 2" but not "LASER 2". The loop ends there, so the
                // report is printed once even if several match.
                if (ImprimirInformeEn)
                    ImprimirInformeEn(*QuickRep, nombre);
                else
                    ImprimirEnImpresoraNombrada(*QuickRep, nombre);
                return false;
            }
        return false; // no printer of that name: nothing is printed
    }
    if (ParamGeneralTexto(QStringLiteral("SolicitarDialogoImpresora")) == QLatin1String("NO")) {
        // The hook receives an empty name here, since no particular printer was asked for; the
        // built-in way looks up the system's default one.
        if (ImprimirInformeEn)
            ImprimirInformeEn(*QuickRep, {});
        else
            ImprimirEnImpresoraNombrada(*QuickRep, QPrinterInfo::defaultPrinterName());
        return false;
    }
    DialogoImpresoraQR(QuickRep);
    return false;
}

bool TModuloDatos::DialogoImpresoraQR(TInforme* QuickRep)
{
    if (!QuickRep)
        return false;
    // The hook takes over the whole dialog and printing, and its result is returned as it is.
    return DialogoImpresion ? DialogoImpresion(*QuickRep)
                            : DialogoImpresionSistema(*this, *QuickRep);
}

bool TModuloDatos::ExportarQR(TInforme* QuickRep, const QString& NombreArchivo)
{
    if (!QuickRep)
        return false;
    // A file name without a folder resolves against the current directory. Missing parent folders
    // are created too, and the export stops before any progress message if that fails.
    const QString carpeta = QFileInfo(NombreArchivo).absolutePath();
    if (!QDir(carpeta).exists() && !QDir().mkpath(carpeta)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible crear la carpeta ") + carpeta +
                     QStringLiteral("!"));
        return false;
    }
    MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Exportación de Informe"),
                    QStringLiteral("Generando PDF..."));
    // The exception is caught here so that the "OFF" message below is reached after a failure as
    // well; otherwise the progress window would stay open.
    try {
        EjecutarInforme::Pdf(*QuickRep, NombreArchivo);
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar el informe! Motivo: ") +
                     QString::fromUtf8(e.what()));
    }
    MensajeProgreso(QStringLiteral("OFF"), {}, {});
    return false;
}

// ---- Value lists, progress and warnings ----

QString TModuloDatos::ListaParaComboBox(const QString& NombreTabla, const QString& Campos,
                                        const QString& ValoresFijos, const QString& FiltroWhere,
                                        const QString& Opciones)
{
    TEsperaDatos cursor;
    // The separator follows every value, the last one included, so the list ends with it.
    QString separador = kCRLF;
    if (Opciones.contains(QLatin1String("Separador=")))
        separador = ValorOpcion(Opciones, QStringLiteral("Separador"));
    // "A;B" becomes "A, B" and serves both the selection and the order. DISTINCT works on the
    // whole combination while only the first field is listed, so the rows (1, x) and (1, y) put 1
    // in the list twice.
    QString campos = Campos;
    campos.replace(QLatin1Char(';'), QStringLiteral(", "));
    QString sql = QStringLiteral("SELECT DISTINCT ") + campos + QStringLiteral(" FROM ") +
                  NombreTabla;
    // The condition is inserted as given, without the word WHERE, and must already be valid SQL.
    if (!FiltroWhere.isEmpty())
        sql += QStringLiteral("  WHERE ") + FiltroWhere;
    sql += QStringLiteral("  ORDER BY ") + campos;
    QString lista;
    TXOQDatabase* db = ConexionDatabase(QStringLiteral("Database"));
    // Without a connection the query is skipped, and the fixed values below still make up a list.
    if (db) {
        TADOQuery query;
        query.SetConnection(&db->Conexion());
        query.SQL().SetText(sql);
        try {
            query.Open();
            for (query.First(); !query.Eof(); query.Next()) {
                const TField* f = query.Fields(0);
                // A date-time or time field whose name contains HORA is listed as its time alone,
                // such as "08:30:00". Other fields use their display text, with whatever format
                // they have.
                const bool hora = (f->DataType() == ftDateTime || f->DataType() == ftTime) &&
                                  f->FieldName().toUpper().contains(QLatin1String("HORA"));
                lista += (hora ? f->Value().toDateTime().time().toString(QStringLiteral("HH:mm:ss"))
                               : f->DisplayText()) +
                         separador;
            }
        } catch (const std::exception&) {
            // The list stays as far as it got.
        }
    }
    // Fixed values come after those of the query, in the order given and outside its sorting.
    // Empty parts, as in "A;;B", add nothing.
    for (const QString& valor : ValoresFijos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!lista.contains(valor + kCRLF))
            lista += valor + separador;
    return lista;
}

void TModuloDatos::MensajeProgreso(const QString& Funcion, const QString& Titulo,
                                   const QString& Mensaje, const QString& Valor)
{
    // An empty title goes on untranslated and empty.
    const QString titulo = Titulo.isEmpty() ? Titulo : GetMsgIdioma(Titulo);
    QString mensaje = Mensaje;
    // Only the text before the dots is looked up for translation: "Generando PDF..." asks for
    // "Generando PDF" and puts the "..." back. Whatever follows the dots, such as a file name, is
    // kept as it is.
    const qsizetype puntos = Mensaje.indexOf(QLatin1String("..."));
    if (puntos >= 0)
        mensaje = GetMsgIdioma(Mensaje.left(puntos)) + Mensaje.mid(puntos);
    else if (!Mensaje.isEmpty())
        mensaje = GetMsgIdioma(Mensaje);
    TProgreso::Instance().MensajeProgreso(Funcion, titulo, mensaje, Valor);
}

// Cuts one section out of a text holding several warnings. For the type "Aviso de Ventas:", the
// lines "Aviso de Ventas:", "Pedir firma", "Aviso de Compras:", "Llamar" give "Pedir firma". The
// result is empty if there is nothing under the heading.
QString TModuloDatos::ExtraerAviso(const QString& Tipo, const QString& TextoAviso)
{
    if (TextoAviso.trimmed().isEmpty())
        return {};
    QString texto = TextoAviso;
    texto.replace(kCRLF, QStringLiteral("\n"));
    QStringList lineas = texto.split(QLatin1Char('\n'));
    // The heading must be a whole line equal to Tipo. When it is absent, reading starts at the top
    // of the text.
    const qsizetype cabecera = lineas.indexOf(Tipo);
    if (cabecera >= 0)
        lineas = lineas.mid(cabecera + 1);
    // This search has to follow the removal of the section's own heading, which usually contains
    // one of these phrases and would end the section at once.
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].contains(QLatin1String("Aviso de")) ||
            lineas[i].contains(QLatin1String("Observaciones de"))) {
            lineas = lineas.mid(0, i);
            break;
        }
    return lineas.join(kCRLF).trimmed();
}

void TModuloDatos::MostrarAviso(const QString& Tipo, const QString& TextoAviso)
{
    const QString aviso = ExtraerAviso(Tipo, TextoAviso);
    // An empty section shows no window at all, so callers need not test for it first.
    if (aviso.isEmpty())
        return;
    QString titulo = Tipo;
    // The colon belongs to the heading in the text and is dropped only for the window title.
    if (titulo.endsWith(QLatin1Char(':')))
        titulo.chop(1);
    if (VisorDetalle)
        VisorDetalle(titulo, aviso);
    else
        MensajeInformacion(aviso);
}

void TModuloDatos::CrearListaEmpresasAConsolidar()
{
    // Cleared first, so without the selection hook the list is empty and does not keep an earlier
    // choice.
    ListaEmpresasAConsolidar.clear();
    if (SeleccionarEmpresasConsolidar)
        ListaEmpresasAConsolidar = SeleccionarEmpresasConsolidar();
}

// ---- Links and windows of other units ----

// Stored addresses are typed by users and imported from outside: only the schemes that the
// desktop hands to a mail client or a browser may leave here, never a file, a local program or
// a script.
QUrl TModuloDatos::DireccionSegura(const QString& Direccion, bool CorreoElectronico)
{
    // An empty QUrl is the answer for every rejected address; the caller tests isEmpty and needs
    // no other error sign.
    const QString texto = Direccion.trimmed();
    if (texto.isEmpty())
        return {};
    if (CorreoElectronico) {
        // A "mailto:" already typed is kept, so that the prefix is not doubled.
        const bool conEsquema = texto.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
        const QUrl url(conEsquema ? texto : QStringLiteral("mailto:") + texto, QUrl::StrictMode);
        const QString destino = url.path();
        if (!url.isValid() || !destino.contains(QLatin1Char('@')) ||
            destino.startsWith(QLatin1Char('/')))
            return {};
        return url;
    }
    const QUrl explicita(texto, QUrl::StrictMode);
    const QString esquema = explicita.scheme().toLower();
    // A Windows drive letter ("C:\...") reads as a one-letter scheme.
    if (!esquema.isEmpty() && esquema.size() > 1 && !texto.contains(QLatin1Char('\\'))) {
        if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
            return {};
        return explicita.isValid() && !explicita.host().isEmpty() ? explicita : QUrl();
    }
    // Without a scheme only a host name is taken ("www.example.com/ruta"): nothing that reads
    // as a path of this machine.
    static const QRegularExpression host(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*"
                       "[A-Za-z0-9])?)+(:[0-9]{1,5})?([/?#].*)?$"));
    // At least one dot between labels is required: "servidor" fails, and so does "C:\datos", which
    // comes down here because of its backslash.
    if (!host.match(texto).hasMatch())
        return {};
    // The scheme is added only after the text has matched, and the result is parsed again in
    // strict mode, which can still refuse the part after the host.
    const QUrl web(QStringLiteral("http://") + texto, QUrl::StrictMode);
    return web.isValid() && !web.host().isEmpty() ? web : QUrl();
}

namespace
{
bool AbrirSiSegura(TModuloDatos& modulo, const QString& Direccion, bool correo)
{
    // Mail and web addresses share this one check. On refusal the user sees the text as typed,
    // without outer blanks, and nothing is opened.
    const QUrl url = TModuloDatos::DireccionSegura(Direccion, correo);
    if (url.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ La dirección \"") + Direccion.trimmed() +
                     QStringLiteral("\" no se puede abrir !"));
        return false;
    }
    // The address goes as one URL to the desktop, never through a command line.
    if (modulo.AbrirDireccion)
        return modulo.AbrirDireccion(url.toString(QUrl::FullyEncoded));
    return QDesktopServices::openUrl(url);
}
} // namespace

bool TModuloDatos::AbrirCorreoElectronico(const QString& Direccion)
{
    return AbrirSiSegura(*this, Direccion, true);
}

bool TModuloDatos::AbrirPaginaWeb(const QString& Direccion)
{
    return AbrirSiSegura(*this, Direccion, false);
}

void TModuloDatos::AbrirURLWebCRM(const QString& Url, const QString& CodigoDestinatario)
{
    // Without the hook the call has no effect and reports nothing.
    if (VentanaWebCRM)
        VentanaWebCRM(Url, CodigoDestinatario);
}

void TModuloDatos::VisualizarGrafico(const QString& Parametros, const QString& Datos)
{
    if (VentanaGrafico)
        VentanaGrafico(Parametros, Datos);
}

// ---- Outlines ----

int TModuloDatos::MaxNivelOutline(QTreeWidget* Outline)
{
    // Levels count from 1: a tree with only top-level items gives 1, one with children gives 2,
    // and an empty or null tree gives 0.
    int maximo = 0;
    if (!Outline)
        return 0;
    for (QTreeWidgetItemIterator it(Outline); *it; ++it) {
        int nivel = 1;
        // The depth is found by climbing from each item to its root.
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++nivel;
        maximo = qMax(maximo, nivel);
    }
    return maximo;
}

void TModuloDatos::EliminaHojasOutline(QTreeWidget* Outline)
{
    if (!Outline)
        return;
    // The items are copied to a list first, parents ahead of their children, so that no iterator
    // is in use while items are deleted.
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(Outline); *it; ++it)
        items << *it;
    // Leaves are marked before anything is deleted. In a chain A, B, C only C is marked; testing
    // for children during the deletion would see B childless after C goes, and then A, and remove
    // the whole chain.
    for (QTreeWidgetItem* item : items)
        if (item->childCount() == 0)
            item->setText(0, QStringLiteral("hoja"));
    // From the last to the first, so a child goes before its parent is looked at; parents
    // left childless are kept (one pass).
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items[i]->text(0) == QLatin1String("hoja"))
            delete items[i];
}

// An account is a group if its code is shorter than the configured number of digits: with 9
// digits, "430" is a group and "430000001" is not. Without a usable number the answer is false.
bool TModuloDatos::EsGrupo(const QString& CodigoCuenta)
{
    const QVariant digitos = MirarRegistroSinTabla(QStringLiteral("PARACONT"), QStringLiteral("1"),
                                                   QStringLiteral("DigitosCuentas"));
    if (digitos.isNull())
        return false;
    // The value may arrive as a list, of which the first element counts, or as a single value.
    const QVariant valor =
        digitos.canConvert<QVariantList>() ? digitos.toList().value(0) : digitos;
    bool ok = false;
    const int n = valor.toString().trimmed().toInt(&ok);
    return ok && CodigoCuenta.size() < n;
}

// ---- Calendar scale ----

void TModuloDatos::DibujaDatosDiasCanvas(QPainter* Canvas, const QRect& Rect,
                                         const QDate& FechaInicioHorizonte,
                                         const QDate& FechaFinalHorizonte,
                                         const QString& Opciones)
{
    if (!Canvas || !FechaInicioHorizonte.isValid() || !FechaFinalHorizonte.isValid())
        return;
    // Both ends count: from the 1st to the 31st there are 31 days, and equal dates give one day. A
    // reversed range gives 0 or less and draws nothing, which also protects the division below.
    const qint64 dias = FechaInicioHorizonte.daysTo(FechaFinalHorizonte) + 1;
    if (dias <= 0)
        return;
    const double p = double(Rect.width()) / double(dias);
    auto x = [&](const QDate& d) {
        // Each position is computed from the start and rounded once, so errors do not add up. With
        // 100 pixels for 30 days, day 10 falls at 33; adding a rounded 3 per day would put it at
        // 30.
        return Rect.left() + int(std::lround(p * FechaInicioHorizonte.daysTo(d)));
    };
    // The given height is the top of the text, while drawText expects the baseline, hence the
    // added ascent. Font and pen stay changed afterwards, so a caller that goes on drawing must
    // set its own.
    auto texto = [&](int px, int py, const QString& t, const QColor& color, int tamano,
                     bool negrita) {
        QFont f = Canvas->font();
        f.setPointSize(tamano);
        f.setBold(negrita);
        Canvas->setFont(f);
        Canvas->setPen(color);
        Canvas->drawText(QPoint(px, py + QFontMetrics(f).ascent()), t);
    };
    const int alto = Rect.height();
    // Options are found as parts of the text, so "Cabecera Dias" also turns the days on, and then
    // leaves out their marks; "Linea Dias" leaves out their letters. Weeks and months work alike.
    // Later blocks paint over earlier ones.
    if (Opciones.contains(QLatin1String("Dias")))
        for (QDate d = FechaInicioHorizonte; d <= FechaFinalHorizonte; d = d.addDays(1)) {
            if (!Opciones.contains(QLatin1String("Cabecera Dias"))) {
                Canvas->setPen(QColor(Qt::lightGray));
                Canvas->drawLine(x(d), Rect.top() + alto / 2, x(d), Rect.top() + alto / 2 + 1);
            }
            // Letters need more than 5 pixels per day; below that they would run into each other.
            if (!Opciones.contains(QLatin1String("Linea Dias")) && p > 5) {
                const QString letra = NombreDiaSemana(d.dayOfWeek()).left(1).toUpper();
                texto(x(d) + 3, Rect.top() + 4, letra,
                      letra == QLatin1String("D") ? QColor(Qt::red) : QColor(Qt::gray), 6, false);
            }
        }
    if (Opciones.contains(QLatin1String("Semanas"))) {
        QDate d = FechaInicioHorizonte;
        // Moves on to the first Monday, at most six days ahead, so the week lines fall on Mondays
        // even when the horizon starts midweek.
        while (d.dayOfWeek() != 1)
            d = d.addDays(1);
        for (; d <= FechaFinalHorizonte; d = d.addDays(7)) {
            if (!Opciones.contains(QLatin1String("Cabecera Semanas"))) {
                Canvas->setPen(QColor(0xC0, 0xC0, 0xC0));
                Canvas->drawLine(x(d), Rect.top(), x(d), Rect.bottom());
            }
            if (!Opciones.contains(QLatin1String("Linea Semanas")))
                texto(x(d) + 3, Rect.top(), QString::number(d.weekNumber()), QColor(Qt::gray), 8,
                      false);
        }
    }
    if (Opciones.contains(QLatin1String("Meses"))) {
        // The first month mark is the first day of a month inside the horizon: a start on 15 March
        // gives 1 April, a start on 1 March stays there.
        QDate d = FechaInicioHorizonte.day() == 1
                      ? FechaInicioHorizonte
                      : QDate(FechaInicioHorizonte.year(), FechaInicioHorizonte.month(), 1)
                            .addMonths(1);
        for (; d <= FechaFinalHorizonte; d = d.addMonths(1)) {
            if (!Opciones.contains(QLatin1String("Cabecera Meses"))) {
                Canvas->setBrush(Qt::white);
                Canvas->setPen(QColor(Qt::gray));
                Canvas->drawLine(x(d), Rect.top(), x(d), Rect.bottom());
            }
            if (!Opciones.contains(QLatin1String("Linea Meses")))
                texto(x(d) + 3, Rect.top(), NombreMes(d.month()).left(3), QColor(Qt::black), 8,
                      true);
        }
    }
    if (Opciones.contains(QLatin1String("Hoy"))) {
        const QDateTime ahora = QDateTime::currentDateTime();
        // Days since the start as a fraction, so the line moves within the day: with a start
        // yesterday, noon today is 1.5 days, or 15 pixels at 10 per day.
        const double fraccion = FechaInicioHorizonte.startOfDay().secsTo(ahora) / 86400.0;
        const int xh = Rect.left() + int(std::lround(p * fraccion));
        Canvas->setPen(QColor(Qt::magenta));
        Canvas->drawLine(xh, Rect.top(), xh, Rect.bottom());
    }
}
