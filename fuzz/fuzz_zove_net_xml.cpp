// Received Zove Net documents of our own dialect of any content: parsing never fails hard, and
// every path, line number and condition the importers read answers (empty or a value).
#include "edi/exchange/DocumentoZoveNetXML.h"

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
        for (int registro = 0; registro <= 3; ++registro)
            (void)doc.LeerValorXML(l.etiqueta, "Texto", l.campo, l.condiciones, registro);
    (void)doc.LeerValorXML("Pedido.InfoGeneral", "moneda");
    return 0;
}
