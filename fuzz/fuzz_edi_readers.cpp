// Received files of any content read by the four template walks (EDIFACT, X12 850, XML, VDA
// 4905) over one fixed template set: no walk fails, and every line it would store has a
// quantity and a delivery date that can be stored (numbers finite, XML and VDA lines never of
// quantity 0, VDA lines dated).
#include "FuzzSupport.h"
#include "edi/messages/LecturaMensajesEDI.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Positions count the segment tag as 1: in DTM+137.2.2 the qualifier 137 picks the segment, and
// the value is element 2, component 2. PRI+AAA serves both as the end of an article line and as
// PrecioBruto.
const char* kEDIFACT = "[CABECERA]\nNumeroMensaje=BGM.3.1\nFechaMensaje=DTM+137.2.2\nFechaEntrega=DTM+64.2.2\n"
                       "FormatoMensaje=UNH.3.1\nFinLineaArticulo=PRI+AAA.2.2\nSuProveedor=NAD+SU.3.1\n"
                       "[LINEAS_CABECERA]\nCodigoEAN=LIN.4.1\nCodigoAlternativo=PIA+5.3.1\nPuntoDescarga=LOC+11.3.1\n"
                       "CantidadTotalSuministrada=QTY+70.2.2\n[LINEAS_LINEAS]\nCantidad=QTY+113.2.2\n"
                       "CantidadAtraso=QTY+83.2.2\nCantidadUrgente=QTY+84.2.2\nFechaEntrega=DTM+2.2.2\n"
                       "SituacionPrograma=SCC.2.1\nPrecioBruto=PRI+AAA.2.2\n[LINEAS_PIE]\nUltimoAlbaran=RFF+AAU.2.2\n"
                       "FechaUltimoAlbaran=DTM+171.2.2\nCantidadUltimoAlbaran=QTY+48.2.2\n";
// Qualifiers follow an asterisk here (DTM*002, REF*AAU), where the EDIFACT template has a plus
// sign.
const char* kX12 = "[CABECERA]\nFormatoMensaje=GS.2.1\nNumeroMensaje=BEG.4.1\nFechaMensaje=BEG.6.1\n"
                   "FechaEntrega=DTM*002.3.1\n[LINEAS_CABECERA]\nCodigoAlternativo=PO1.8.1\nCodigoArticulo=PO1.10.1\n"
                   "[LINEAS_LINEAS]\nPrecio=PO1.5.1\nCantidad=PO1.3.1\n[LINEAS_PIE]\nUltimoAlbaran=REF*AAU.3.1\n";
// The two Repeticion names are the elements Cantidad and FechaEntrega are read from, so a rename
// must touch both sections.
const char* kXML = "[SISTEMA]\nRepeticion=Qty\nRepeticion=Date\n[CABECERA]\nNumeroMensaje=Numero\nFechaMensaje=Fecha\n"
                   "FormatoMensaje=Tipo\n[LINEAS_CABECERA]\nCodigoAlternativo=Articulo\n[LINEAS_LINEAS]\nCantidad=Qty\n"
                   "FechaEntrega=Date\n[LINEAS_PIE]\nGrabar=Fin\n";
// Cantidad and FechaEntrega list eight start and width pairs each, 15 apart: the first quantity
// takes 6 to 14 and its date 15 to 20, the last start at 111 and 120.
const char* kVDA = "[CABECERA]\nNumeroMensaje=511.6.5\nFechaMensaje=511.11.6\n[LINEAS_CABECERA]\n"
                   "CodigoAlternativo=512.6.10\n[LINEAS_LINEAS]\nCantidad=513.6.9.21.9.36.9.51.9.66.9.81.9.96.9.111.9\n"
                   "FechaEntrega=513.15.6.30.6.45.6.60.6.75.6.90.6.105.6.120.6\n[LINEAS_PIE]\nUltimoAlbaran=518.6.8\n";

// SinCero also rejects a quantity of 0 and ConFecha a line without a valid delivery date; finite
// numbers are required whatever the flags.
void Comprobar(const TLecturaEDI& Lectura, bool SinCero, bool ConFecha)
{
    for (const TMensajeLeidoEDI& m : Lectura.Mensajes)
        for (const TAccionMensajeEDI& a : m.Acciones) {
            if (a.Tipo != TAccionMensajeEDI::Linea)
                continue;
            const TLineaLeidaEDI& l = a.Datos;
            // Tested apart from zero, since a NaN compares unequal to 0 and would pass the next
            // check.
            if (!std::isfinite(l.Cantidad) || !std::isfinite(l.Precio) || !std::isfinite(l.CantidadUltimoAlbaran))
                std::abort();
            if ((SinCero && l.Cantidad == 0) || (ConFecha && !l.FechaEntrega.isValid()))
                std::abort();
        }
}
} // namespace

// Nothing is caught here, so an exception leaving a walk ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    const QString texto = TextoFuzz(data, size);
    Comprobar(RecorrerEDIFACT(SegmentosEDIFACT(texto), LeerPlantillaEDI(kEDIFACT)), false, false);
    // The function passed in keeps an article's first three characters, so ABCDE becomes ABC.
    Comprobar(RecorrerX12(SegmentosX12(texto), LeerPlantillaEDI(kX12), QLatin1Char('>'),
                          [](const QString& a) { return a.left(3); }),
              true, false);
    TDocumentoXMLEDI documento;
    QString error;
    // Text that cannot be read as XML skips this walk only; the VDA one still runs.
    if (LeerDocumentoXMLEDI(texto, documento, error))
        Comprobar(RecorrerXML(documento, LeerPlantillaEDI(kXML)), true, true);
    Comprobar(RecorrerVDA(RegistrosVDA(texto), LeerPlantillaEDI(kVDA)), true, false);
    return 0;
}
