// Kontsulta: the invoices the authority of Araba or Gipuzkoa holds for the company, page by page.

#include "core/data/module/TModuloDatos.h"
#include "tax/services/TextoError.h"
#include "core/data/routines/RutinasComunes.h"
#include "tax/services/RegistroTicketBAI.h"
#include "tax/services/TMDTicketBAI.h"

namespace
{

using tributario::Error;

} // namespace

QString TMDTicketBAI::PeticionKontsulta(int Ejercicio, int NumeroFactura, const QString& Desde,
                                        const QString& Hasta, int Pagina)
{
    const auto raiz = kontsulta::NewKontsultaTicketBAI();
    const auto cabecera = raiz.Cabecera();
    cabecera.SetIDVersion(QStringLiteral("1.0"));
    cabecera.SetEjercicio(Ejercicio);
    cabecera.SetPeriodo(QStringLiteral("0A"));
    cabecera.SetNifEmisor(ValorClave(QStringLiteral("CIF"), m_modulo->GetDatosEmpresaContable(NumeroFactura)));
    const auto filtro = raiz.FiltroConsulta();
    const auto factura = filtro.CabeceraFactura();
    if (NumeroFactura < 1) {
        const auto fechas = factura.FechaHoraExpedicionFactura();
        fechas.SetDesdeFechaHora(Desde);
        fechas.SetHastaFechaHora(Hasta);
    } else {
        // Series and number as the invoice's records write them.
        const int serie = m_modulo->GetSerie(QString::number(NumeroFactura), QString());
        if (serie > 0)
            factura.SetSerieFactura(QString::number(serie));
        factura.SetNumFactura(registrotbai::NumeroSinSerie(NumeroFactura, serie));
    }
    filtro.SetMostrarErrores(QStringLiteral("S"));
    filtro.SetNumPaginaConsulta(Pagina);
    return QString::fromUtf8(registrotbai::PrefijarRaiz(raiz));
}

TMDTicketBAI::ResultadoKontsulta TMDTicketBAI::ConsultarTicketBAI(int Ejercicio, int NumeroFactura,
                                                                  const QString& DesdeFecha,
                                                                  const QString& HastaFecha,
                                                                  QString& MsgError)
{
    MsgError.clear();
    ResultadoKontsulta resultado;
    if (TConfiguracionTBAI::EsModoDemo())
        return resultado;
    if (!m_modulo) {
        MsgError = Error(QStringLiteral("no hay conexión con la base de datos de la empresa"));
        return resultado;
    }
    const QString url = Configuracion().GetParametroTBAI(QStringLiteral("URLKontsulta"), false);
    if (url.isEmpty()) {
        MsgError = Error(QStringLiteral("la configuración de TicketBAI no tiene la dirección del servicio Kontsulta"));
        return resultado;
    }
    QString desde = DesdeFecha, hasta = HastaFecha;
    desde.replace(QLatin1Char('/'), QLatin1Char('-'));
    hasta.replace(QLatin1Char('/'), QLatin1Char('-'));

    THTTPClient cliente = ClienteServicio();
    cliente.ContentType = QByteArrayLiteral("application/xml;charset=UTF-8");
    cliente.Accept = QByteArrayLiteral("*/*");
    for (int pagina = 1;; ++pagina) {
        const QByteArray peticion =
            PeticionKontsulta(Ejercicio, NumeroFactura, desde, hasta, pagina).toUtf8();
        THTTPResponse respuesta;
        try {
            respuesta = Reintentos.EjecutarConsulta([&] { return cliente.Post(url, peticion); });
        } catch (const ENetHTTPClientException& e) {
            MsgError = Error(e.Message());
            return resultado;
        }
        QString mas;
        int items = 0;
        try {
            const xmlbind::DocumentPtr doc =
                xmlbind::ParseXml(RetirarPrefijoRespuesta(respuesta.ContentAsString()).toUtf8());
            const auto raiz = kontsultaResponse::GetKontsultaTicketBAIResponse(doc);
            if (raiz.Has("FacturasEmitidas")) {
                const auto lista = raiz.FacturasEmitidas();
                items = lista.Count();
                for (int i = 0; i < items; ++i)
                    resultado << lista.Items(i);
            }
            if (raiz.Has("ResultadoConsulta")) {
                const auto r = raiz.ResultadoConsulta();
                // The authority's own refusal: no items, which must not read as "none held".
                if (r.Has("Error"))
                    MsgError = Error(r.Error().Descripcion());
                if (r.Has("Paginacion"))
                    mas = r.Paginacion().ExistenMasRegistros();
                else
                    mas = QStringLiteral("N");
            } else {
                mas = QStringLiteral("N");
            }
        } catch (const xmlbind::EXMLBindingError& e) {
            MsgError = Error(QStringLiteral("la respuesta del servicio Kontsulta no se puede leer "
                                            "(HTTP %1): %2")
                                 .arg(respuesta.StatusCode)
                                 .arg(QString::fromUtf8(e.what())));
            return resultado;
        }
        // A page without items or pagination ends the query whatever it says of more pages.
        if (mas == QLatin1String("N") || items == 0 || !MsgError.isEmpty())
            return resultado;
        if (pagina >= MaxPaginasKontsulta) {
            MsgError = Error(QStringLiteral("la consulta no ha terminado tras %1 páginas: la lista "
                                            "está incompleta")
                                 .arg(pagina));
            return resultado;
        }
    }
}
