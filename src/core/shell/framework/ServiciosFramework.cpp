/*
 * Gathers independent services the framework's windows and reports call: incident reporting, tree
 * look-ups, showing HTML through a temporary file, opening documents, text replacement and the
 * restrictions header of listings. Two of them, the installation diagnosis and the opening of
 * documents, go through a replaceable function held in a static variable and returned by
 * reference. The report header keeps its state between pages in the structure its caller passes
 * in.
 */
#include "core/shell/framework/ServiciosFramework.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/base/SistemaOperativo.h"
#include "platform/report/Informe.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>

#include <vector>

void GeneracionIncidenciaAplicacion(const QString& Descripcion, const QString& Condiciones,
                                    QObject* Sender)
{
    // The level is checked first, so with "Ninguno" the data module is not touched.
    if (ConfiguracionInicio().NivelCapturaIncidencias == QLatin1String("Ninguno"))
        return;
    if (ModuloDatos)
        ModuloDatos->GeneracionIncidenciaAplicacion(Descripcion, Condiciones, Sender);
}

void RegistrarTablaPendienteDeReconstruir(const QString&, const QString&, QObject*) {}

QString ObtenerRespuestaWebXOQ(const QString&)
{
    return {};
}

QString DesarrolloCompletoNodo(const QTreeWidgetItem* Nodo)
{
    if (!Nodo)
        return {};
    QString texto = Nodo->text(0);
    // Each ancestor is put in front: for C under B under A the text grows from "C" to "B\C" to
    // "A\B\C".
    for (const QTreeWidgetItem* p = Nodo->parent(); p; p = p->parent())
        texto = p->text(0) + QLatin1Char('\\') + texto;
    return texto;
}

QTreeWidgetItem* GetNodoTreeView(QTreeWidget* TreeView, const QString& Texto)
{
    if (!TreeView)
        return nullptr;
    // The iterator goes depth first, parents before children, so among equal texts the topmost in
    // the tree wins.
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->text(0) == Texto)
            return *it;
    return nullptr;
}

void MostrarTextoEnWebBrowser(const QString& Texto, TNavegadorHTML* WebBrowser)
{
    if (!WebBrowser)
        return;
    // One page per browser, replaced at every call: the name stays unique and private.
    const char* propiedad = "ArchivoPaginaTemporal";
    // The browser itself remembers its last page in a dynamic property, which lets each call
    // delete the file of the one before.
    const QString anterior = WebBrowser->property(propiedad).toString();
    if (!anterior.isEmpty() && QFileInfo::exists(anterior))
        QFile::remove(anterior);
    const QString ruta = ArchivoTemporalPrivado(QStringLiteral("Pagina_"), QStringLiteral(".html"));
    if (ruta.isEmpty())
        return;
    // The path is stored before the file is opened, so the next call can clean up even if writing
    // fails here.
    WebBrowser->setProperty(propiedad, ruta);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    archivo.write(Texto.toUtf8());
    archivo.close();
    WebBrowser->PermitirArchivo(ruta);
    WebBrowser->setSource(QUrl::fromLocalFile(ruta));
    WebBrowser->reload();
}

void NavegarAPaginaEnBlanco(TNavegadorHTML* WebBrowser)
{
    MostrarTextoEnWebBrowser(QString(), WebBrowser);
    QElapsedTimer reloj;
    reloj.start();
    // Events are processed for at least 100 ms so the blank page can load; other handlers may
    // therefore run inside this call. The wait happens even with a null browser.
    while (reloj.elapsed() < 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

std::function<bool(const QString&)>& VentanaDiagnosticoInstalacion()
{
    static std::function<bool(const QString&)> ventana;
    return ventana;
}

bool DiagnosticoInstalacionOK(const QString& Opciones)
{
    // With no window installed the diagnosis counts as not OK.
    return VentanaDiagnosticoInstalacion() ? VentanaDiagnosticoInstalacion()(Opciones) : false;
}

QString ArchivoLoNuevoDe()
{
    const QString edicion =
        EsNombreEjecutable(QStringLiteral("QZV.EXE")) ? QStringLiteral("QZV") : QStringLiteral("ERP");
    // The folder and the file name are joined as they are, so CarpetaPrograma has to end in a
    // separator.
    return ConfiguracionInicio().CarpetaPrograma + QStringLiteral("Lo Nuevo de Telvan ") + edicion +
           QStringLiteral(" 26 DuZU.pdf");
}

std::function<bool(const QString&)>& AccionAbrirDocumento()
{
    static std::function<bool(const QString&)> accion = [](const QString& ruta) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
    };
    return accion;
}

void VerLoNuevoDe(const QString&)
{
    bool abierto = false;
    // An exception while finding or opening the document leaves abierto false and ends in the same
    // message as a missing file.
    try {
        const QString ruta = ArchivoLoNuevoDe();
        // A document that is not installed is said, not handed to the desktop in silence.
        abierto = QFileInfo::exists(ruta) && AccionAbrirDocumento() && AccionAbrirDocumento()(ruta);
    } catch (...) {
    }
    if (!abierto)
        TMensajeria::Instance().Mostrar(
            QStringLiteral("A"), QStringLiteral("¡No se puede abrir el archivo con Adobe Reader!."));
}

namespace
{
bool Iguales(QChar a, QChar b, bool exacto)
{
    return exacto ? a == b : a.toCaseFolded() == b.toCaseFolded();
}
} // namespace

QString StringReplaceBoyerMoore(const QString& aSourceString, const QString& aFindString,
                                const QString& aReplaceString, int Flags, const QString&)
{
    const qsizetype m = aFindString.size();
    const qsizetype n = aSourceString.size();
    if (m == 0 || n == 0)
        return aSourceString;
    // One skip per 16-bit code; the pattern's last character holds a sentinel so the scan
    // stops only where it stands, its own skip kept apart.
    std::vector<qsizetype> salto(65536, m);
    // Later positions overwrite earlier ones, leaving the distance from a character's last
    // occurrence before the final one to the pattern's end: "ABCD" gives A 3, B 2, C 1.
    for (qsizetype i = 1; i < m; ++i)
        salto[aFindString[i - 1].unicode()] = m - i;
    const char16_t ultimo = aFindString[m - 1].unicode();
    const qsizetype saltoUltimo = salto[ultimo];
    // Larger than any real skip, which is at most m, so it cannot be mistaken for one.
    const qsizetype centinela = m + n + 1;
    salto[ultimo] = centinela;
    const bool exacto = (Flags & rfExacto) != 0;
    const bool todas = (Flags & rfReplaceAll) != 0;

    QString resultado;
    qsizetype anterior = 0; // first source character not yet copied
    qsizetype k = m - 1;    // candidate end of a match
    while (k < n) {
        qsizetype s = salto[aSourceString[k].unicode()];
        while (s != centinela) {
            k += s;
            if (k >= n)
                break;
            s = salto[aSourceString[k].unicode()];
        }
        if (k >= n)
            break;
        qsizetype j = m - 2, i = k - 1;
        while (j >= 0 && Iguales(aSourceString[i], aFindString[j], exacto)) {
            --i;
            --j;
        }
        if (j >= 0) {
            // The last character stood but the rest differed: move on to where an earlier copy of
            // that character would line up, or by m if there is none.
            k += saltoUltimo;
            continue;
        }
        const qsizetype inicio = k - m + 1;
        resultado += aSourceString.mid(anterior, inicio - anterior) + aReplaceString;
        anterior = k + 1;
        if (!todas)
            break;
        // Matches do not overlap. Replacing all "ab" by "c" in "xabab", the first match ends at k
        // = 2, the next candidate is k = 4, and the result is "xcc".
        k += m;
    }
    // A match sets anterior to at least m, so 0 means that none was found.
    if (anterior == 0)
        return aSourceString;
    return resultado + aSourceString.mid(anterior);
}

int AltoMemoRestricciones(int Longitud, bool Apaisado, int H, int H30)
{
    // Estimates lines by length: 320 characters upright give 320 / 150 + 1 = 3 lines, 45 high with
    // H = 15. A single line gets H30 instead.
    const int alto = H * (Longitud / (Apaisado ? 240 : 150) + 1);
    return H >= alto ? H30 : alto;
}

void PageHeaderBeforePrint(TBandaInforme& Banda, bool& PrintBand, TRestriccionesCabecera& Datos,
                           int Dpi)
{
    const QString prefijo = QStringLiteral("RESTRICCIONES Y OPCIONES DEL LISTADO: ");
    // Datos outlives the call, and this test keeps the prefix from being added again on each page.
    if (!Datos.Texto.isEmpty() && !Datos.Texto.contains(prefijo))
        Datos.Texto = prefijo + Datos.Texto;
    TEtiquetaInforme* memo = nullptr;
    for (const auto& e : Banda.Elementos())
        if (e->Nombre == Datos.NombreMemo)
            memo = dynamic_cast<TEtiquetaInforme*>(e.get());
    // Positions are computed from the stored design tops, not from the current Y, so repeated
    // calls do not add up.
    auto colocar = [&](double desplazamiento) {
        for (const auto& e : Banda.Elementos())
            for (const auto& [nombre, top] : Datos.TopsEtiquetas)
                if (e->Nombre == nombre && nombre != QLatin1String("TituloNombreEmpresa"))
                    e->Y = top + desplazamiento;
    };
    if (Datos.PrimeraPagina && !Datos.Texto.isEmpty()) {
        const int px = AltoMemoRestricciones(int(Datos.Texto.size()), Datos.Apaisado,
                                             ScaleValue(15, QStringLiteral("AppliedDPI")),
                                             ScaleValue(30, QStringLiteral("AppliedDPI")));
        // Pixels to millimetres: 45 px at 96 dpi are about 11.9 mm.
        const double mm = px * 25.4 / (Dpi > 0 ? Dpi : 96);
        if (memo) {
            memo->Caption = Datos.Texto;
            memo->Alto = mm;
            memo->Visible = true;
        }
        Banda.Alto = Datos.AltoDisenado + mm;
        colocar(mm);
        // Later pages take the other branch, which hides the memo and restores the designed
        // height. While Texto is empty the flag stays set.
        Datos.PrimeraPagina = false;
    } else {
        if (memo)
            memo->Visible = false;
        Banda.Alto = Datos.AltoDisenado;
        colocar(0);
    }
    PrintBand = true;
}

bool ListadoAutomatico = false;
bool EjecucionAutomatica = false;
