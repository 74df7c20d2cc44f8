// Received Zove Net documents of our own dialect of any content: parsing never fails hard, every
// path, line number and condition the importers read answers (empty or a value), and the values
// the importers turn into numbers, dates and header percentages either convert or end the import
// with its own failure, never anything else.
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/DocumentoZoveNetXML.h"
#include "edi/exchange/ImportacionZoveNet.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace
{
struct TLecturaFuzz {
    const char* etiqueta;
    const char* campo;
    const char* condiciones;
};

const TLecturaFuzz kLecturas[] = {
    {"Pedido.Entidades.Tramitador.ListIdentificadores.Identificador", "", "tipo=NIF"},
    {"Albaran.Entidades.Tramitador.ListIdentificadores.Identificador", "", "tipo=NIF"},
    {"Pedido.InfoGeneral.Fecha", "", ""},
    {"Pedido.ListLineas", "Linea.Cantidad", ""},
    {"Albaran.ListLineas", "Linea.ListArticulos.ArticuloID", "tipo=EAN"},
    {"Albaran.ListLineas", "Linea.ListDescuentosCargos.DescuentoCargo.Porcentaje", "tipo=TD|secuencia=1"},
    {"Albaran.ListLineas", "Linea.ListDocumentosVinculados.DocumentoVinculado.Identicador", "tipo=PEDIDO"},
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDocumentoZoveNetXML doc;
    QString error;
    const bool cargado = doc.CargarTexto(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), error);
    if (cargado != error.isEmpty() || cargado != doc.Cargado())
        __builtin_trap();
    for (const TLecturaFuzz& l : kLecturas)
        for (int registro = 0; registro <= 3; ++registro) {
            const QString valor = doc.LeerValorXML(l.etiqueta, "Texto", l.campo, l.condiciones, registro);
            (void)LeerFechaZoveNet(valor);
            try {
                (void)NumeroImportadoZoveNet(valor, QString::fromLatin1(l.campo), QStringLiteral("la línea"));
            } catch (const EImportacionZoveNet&) {
            }
        }
    (void)doc.LeerValorXML("Pedido.InfoGeneral", "moneda");
    for (const char* raiz : {"Pedido.InfoGeneral", "Albaran.InfoGeneral"}) {
        try {
            (void)PorcentajesCabeceraZoveNet(doc, QString::fromLatin1(raiz));
        } catch (const EImportacionZoveNet&) {
        }
    }
    return 0;
}
