// Output templates of any content split and expanded by the interpreter with the settings of
// the three writers, over a fixed document whose fields take the writers' date-time, number and
// printf-like pictures: nothing fails but a picture that does not fit its value, and every
// pattern line of a section run writes exactly one line.
#include "FuzzSupport.h"
#include "core/data/routines/MascarasFormato.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "platform/db/dataset/Field.h"

#include <cstdlib>

namespace
{
// The fixture's fields by their first letter: F a date, N a number, P a text through the
// pattern, E an integer through the pattern; others as themselves.
QString Valor(const QString& Nombre, const QString& Plantilla)
{
    static const QDateTime fecha(QDate(2025, 1, 31), QTime(9, 14, 5));
    if (Nombre.startsWith(QLatin1Char('F')))
        return FormatearMascaraFechaHora(Plantilla, fecha);
    if (Nombre.startsWith(QLatin1Char('N')))
        return FieldText::FormatFloat(Plantilla, -1234.5).replace(QLatin1Char(','), QLatin1Char('.'));
    if (Nombre.startsWith(QLatin1Char('P')) || Nombre.isEmpty())
        return FormatearPatronPrintf(Plantilla, QStringLiteral("Cañas Norte"));
    if (Nombre.startsWith(QLatin1Char('E')))
        return FormatearPatronPrintf(Plantilla, QVariant(qint64(4711)));
    return Nombre;
}

void Ejecutar(const TOpcionesPlantillaEDI& Opciones, const QString& Texto)
{
    TPlantillaSalidaEDI p(Opciones, Valor);
    p.SepararSeccionesPlantilla(Texto);
    qsizetype lineas = 0;
    try {
        for (const QString& s : Opciones.Secciones) {
            for (const QString& l : p.Seccion(s))
                lineas += l.startsWith(QLatin1String("//")) ? 0 : 1;
            p.ProcesarSeccionPlantilla(s);
        }
    } catch (const EErrorMascara&) {
        return;
    }
    if (p.Salida().size() != lineas || p.NumeroSegmentos > lineas)
        std::abort();
    (void)BytesMensajeEDI(p.Salida(), false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    const QString texto = TextoFuzz(data, size);
    Ejecutar(TOpcionesPlantillaEDI::RespuestaPedido(), texto);
    Ejecutar(TOpcionesPlantillaEDI::Factura(), texto);
    for (const char* tipo : {"DESADV", "VDA", "X12 856"})
        Ejecutar(TOpcionesPlantillaEDI::Despacho(QString::fromLatin1(tipo)), texto);
    return 0;
}
