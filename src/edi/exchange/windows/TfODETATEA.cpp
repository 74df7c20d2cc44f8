/*
 * Adapts the general send window to sales delivery notes by handing its base class a description
 * of their table, columns and texts; the sending itself is left to the base.
 */
#include "edi/exchange/windows/TfODETATEA.h"

#include "core/shell/framework/AspectoForm.h"
#include "edi/exchange/TIntercambioOdette.h"

TfODETATEA::TfODETATEA(QWidget* parent, TMDOdette* Odette) : TVentanaEnvioZoveNet(ClaseAlbaranes(), parent, Odette)
{
    SetName(QStringLiteral("fODETATEA"));
    SetCaption(Titulo());
    SetFormDimensionStd(this, {});
    DoCreate();
}

// Static because the constructor passes its result to the base class, before this object's own
// part exists.
TClaseEnvioZoveNet TfODETATEA::ClaseAlbaranes()
{
    TClaseEnvioZoveNet c;
    c.TipoDocumento = QStringLiteral("Albaran");
    c.Tabla = QStringLiteral("ALBARAN");
    c.Alias = QStringLiteral("AL");
    c.ColumnaNumero = QStringLiteral("NumeroAlbaran");
    c.TablaSocio = QStringLiteral("CLIENTE");
    c.ColumnaSocio = QStringLiteral("CodigoCliente");
    // The total comes from this member function; no total column is named here.
    c.TotalDocumento = &TIntercambioOdette::TotalAlbaran;
    c.TituloNumero = QStringLiteral("N.Albarán");
    c.TituloSocio = QStringLiteral("Cliente");
    c.AyudaEnvio = QStringLiteral("Enviar un albarán a través de la plataforma ZOVENET");
    c.EstadoEnvio = QStringLiteral("Enviando Albaran...");
    c.TextoAcceso = QStringLiteral("Acceso al Albaran indicado");
    c.Programa = QStringLiteral("Introducción de Albaranes");
    c.ClaseDocumento = QStringLiteral("TfFACTALBA");
    return c;
}
