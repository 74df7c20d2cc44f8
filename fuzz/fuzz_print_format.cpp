// Print formats of any text: split into sections, every line split into its key and arguments
// and every system key run, with no printer and no dialog.
#include "FuzzSupport.h"
#include "platform/base/MessageSink.h"
#include "print/FormatoImpreso.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    static THeadlessMessageSink sink;
    TMensajeria::Instance().SetSink(&sink);
    TMensajeria::Instance().SetTerminationHook([] {});
    sink.Clear();
    const QString texto = TextoFuzz(data, size);
    // The first line is the paper ("Formato") and the watermark, the rest the instructions.
    const QString formato = texto.section(QLatin1Char('\n'), 0, 0);
    const QString instrucciones = texto.section(QLatin1Char('\n'), 1);
    (void)TFormatoImpreso::TamanoPagina(formato);
    (void)TFormatoImpreso::PapelImpresora(formato);
    (void)TFormatoImpreso::DelimitadorAlternativo(instrucciones);
    TFormatoImpreso f;
    f.NombreTablaReal = [](const QString& tabla) { return tabla; };
    f.ImpresionSinDialogo = true;
    f.IniciarEjecucion();
    f.Parse(instrucciones, formato, 210);
    for (const QStringList* seccion : {&f.InstrucSis, &f.InstrucCab, &f.InstrucLin, &f.InstrucPie,
                                       &f.InstrucPiePag, &f.InstrucPieSumaYSigue})
        for (const QString& linea : *seccion)
            (void)f.PartirLinea(linea);
    for (const QString& linea : QStringList(f.InstrucSis))
        f.Execute(linea);
    (void)f.ValorClave(QStringLiteral("DocumentoModelo"));
    (void)f.TituloTrabajo();
    return 0;
}
