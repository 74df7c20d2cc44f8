/*
 * Keeps the state through which other windows drive the invoice listing: the shared selection, the
 * option words in text and parsed form, and the set of extra tables a listing may read. Leer and
 * Texto share the same key constants, so what one writes the other can read back.
 */
#include "sales/invoices/SeleccionListadoFacturas.h"

#include "core/shell/framework/ServiciosFramework.h"
#include "platform/base/Reloj.h"

#include <QRegularExpression>
#include <QSet>

namespace
{
const QString kTablaFactura = QStringLiteral("TablaFactura=");
const QString kTablaLAlbaran = QStringLiteral("TablaLAlbaran=");
const QString kMarcaAgua = QStringLiteral("MarcaAgua=");

QSet<QString>& TablasAutorizadas()
{
    static QSet<QString> tablas;
    return tablas;
}
} // namespace

TOpcionesListadoFacturas TOpcionesListadoFacturas::Leer(const QString& Opciones)
{
    TOpcionesListadoFacturas o;
    static const QRegularExpression finLinea(QStringLiteral("[\r\n]+"));
    for (const QString& linea : Opciones.split(finLinea, Qt::SkipEmptyParts)) {
        // The watermark is read as a Name=Value line: its value runs to the end of the line.
        const int marca = linea.indexOf(kMarcaAgua);
        // Only the text before the watermark key is split at commas, so a watermark may contain
        // them: "Provisional,MarcaAgua=COPIA, A" sets Provisional and gives the watermark "COPIA,
        // A". Unknown words are ignored, and a key repeated later replaces the earlier value.
        const QString palabras = marca >= 0 ? linea.left(marca) : linea;
        if (marca >= 0)
            o.MarcaAgua = linea.mid(marca + kMarcaAgua.size()).trimmed();
        for (const QString& p : palabras.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString w = p.trimmed();
            if (w == QLatin1String("Previsualizar"))
                o.Previsualizar = true;
            else if (w == QLatin1String("Provisional"))
                o.Provisional = true;
            else if (w.startsWith(kTablaFactura))
                o.TablaFactura = w.mid(kTablaFactura.size()).trimmed();
            else if (w.startsWith(kTablaLAlbaran))
                o.TablaLAlbaran = w.mid(kTablaLAlbaran.size()).trimmed();
        }
    }
    return o;
}

QString TOpcionesListadoFacturas::Texto() const
{
    QStringList w;
    if (Previsualizar)
        w << QStringLiteral("Previsualizar");
    if (Provisional)
        w << QStringLiteral("Provisional");
    if (!TablaFactura.isEmpty())
        w << kTablaFactura + TablaFactura;
    if (!TablaLAlbaran.isEmpty())
        w << kTablaLAlbaran + TablaLAlbaran;
    if (!MarcaAgua.isEmpty())
        w << kMarcaAgua + MarcaAgua; // last: its value runs to the end of the line
    return w.join(QLatin1Char(','));
}

TSeleccionListadoFacturas& SeleccionListadoFacturas()
{
    // The first use already gets this year's dates, so a caller that never resets the record still
    // finds a valid range.
    static TSeleccionListadoFacturas seleccion = [] {
        TSeleccionListadoFacturas s;
        const int anio = Reloj::Hoy().year();
        s.DesdeFecha = QDate(anio, 1, 1);
        s.HastaFecha = QDate(anio, 12, 31);
        return s;
    }();
    return seleccion;
}

void InicializarFiltrosListadoFacturas()
{
    TSeleccionListadoFacturas& s = SeleccionListadoFacturas();
    // Assigning a fresh record also empties the options, the payment data and the invoice list;
    // the dates must be set afterwards because a default QDate is null.
    s = TSeleccionListadoFacturas();
    const int anio = Reloj::Hoy().year();
    s.DesdeFecha = QDate(anio, 1, 1);
    s.HastaFecha = QDate(anio, 12, 31);
    ListadoAutomatico = false;
}

void AutorizarTablaListadoFacturas(const QString& Tabla)
{
    // The name is compared exactly, case included, and a set keeps it once: one withdrawal is
    // enough however often it was authorised.
    TablasAutorizadas().insert(Tabla);
}

void RetirarTablaListadoFacturas(const QString& Tabla)
{
    TablasAutorizadas().remove(Tabla);
}

bool TablaListadoFacturasAutorizada(const QString& Tabla)
{
    return TablasAutorizadas().contains(Tabla);
}
