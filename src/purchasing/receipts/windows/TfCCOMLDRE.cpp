/*
 * Lets the user print goods receipts by ranges of receipt number, supplier and date, and hands the
 * typed ranges to ListarRecorrido together with a TDocumentoRecepcion. An opener passes its
 * receipt through the static RangoDocumentoEntrada and ImpresionDirecta, which have to be set
 * before the window is created because the constructor reads them. DatosCorrectos tests the texts
 * of the same controls that Listar later converts. AbrirParaRegistro wraps that order of calls:
 * rights, statics, creation, clearing.
 */
#include "purchasing/receipts/windows/TfCCOMLDRE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "purchasing/receipts/DocumentoRecepcion.h"

#include <QFormLayout>

QVariantList TfCCOMLDRE::RangoDocumentoEntrada;
bool TfCCOMLDRE::ImpresionDirecta = false;

TfCCOMLDRE::TfCCOMLDRE(QWidget* parent)
    : TfListadoDocumentoCompra(parent, QStringLiteral("fCCOMLDRE"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    // The last two digits of the year, padded with a zero: 2007 gives "07", so the default dates
    // read 1/1/07 and 31/12/07.
    const QString anio = QString::number(Reloj::Hoy().year() % 100).rightJustified(2, QLatin1Char('0'));
    edit(DesdeNumeroRegistro, "DesdeNumeroRegistro", QStringLiteral("Desde Nº Registro"), QStringLiteral("0"), 9);
    edit(HastaNumeroRegistro, "HastaNumeroRegistro", QStringLiteral("Hasta Nº Registro"), QStringLiteral("999999999"), 9);
    edit(DesdeProveedor, "DesdeProveedor", QStringLiteral("Desde Proveedor"), QStringLiteral("0"), 9);
    edit(HastaProveedor, "HastaProveedor", QStringLiteral("Hasta Proveedor"), QStringLiteral("999999999"), 9);
    edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QStringLiteral("1/1/") + anio, 10);
    edit(HastaFecha, "HastaFecha", QStringLiteral("Hasta Fecha"), QStringLiteral("31/12/") + anio, 10);
    NumeroCopias = new TComboBox(this);
    NumeroCopias->SetName(QStringLiteral("NumeroCopias"));
    // The combo is editable, so a number of copies can be typed beside its one listed entry.
    NumeroCopias->SetStyle(csDropDown);
    NumeroCopias->SetItems({TDocumentoRecepcion::kPorProveedor});
    NumeroCopias->SetItemIndex(0);
    Campos()->addRow(QStringLiteral("Número Copias"), NumeroCopias);
    Opcion(ListarRegistrosEntradaValorados, "ListarRegistrosEntradaValorados",
           QStringLiteral("Listar Registros Entrada Valorados"), true);
    CargarFormatos(Conexion(), TDocumentoRecepcion::kTipoDocumento);
    // The six entries are first and last receipt, supplier and date. This runs after the defaults
    // are in place and overwrites them; with both receipt numbers at 0 the defaults stay.
    if (RangoDocumentoEntrada.size() >= 6 &&
        (RangoDocumentoEntrada[0].toInt() != 0 || RangoDocumentoEntrada[1].toInt() != 0)) {
        TEdit* const campos[] = {DesdeNumeroRegistro, HastaNumeroRegistro, DesdeProveedor, HastaProveedor};
        for (int i = 0; i < 4; ++i)
            campos[i]->SetText(QString::number(RangoDocumentoEntrada[i].toInt()));
        DesdeFecha->SetText(RangoDocumentoEntrada[4].toDate().toString(QStringLiteral("dd/MM/yyyy")));
        HastaFecha->SetText(RangoDocumentoEntrada[5].toDate().toString(QStringLiteral("dd/MM/yyyy")));
        // With both numbers at 0 the condition above fails, so the same preset is not applied a
        // second time.
        RangoDocumentoEntrada[0] = RangoDocumentoEntrada[1] = 0;
    }
    Completar(true);
    // Comes last because the controls must already hold the preset ranges that Listar reads.
    if (ImpresionDirecta)
        ListarAlAbrir();
}

void TfCCOMLDRE::AbrirParaRegistro(int NumeroRegistro, int Proveedor, const QDate& Fecha, bool Directa)
{
    if (NumeroRegistro == 0 ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo())))
        return;
    // Receipt 57 of supplier 12 gives {57, 57, 12, 12, date, date}: equal ends narrow each range
    // to one value. It has to be filled before CrearVentana.
    RangoDocumentoEntrada = {NumeroRegistro, NumeroRegistro, Proveedor, Proveedor, Fecha, Fecha};
    ImpresionDirecta = Directa;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMLDRE"));
    if (ventana && !Directa)
        ventana->show();
    // Emptied even if no window was created, so that a window opened later starts with its
    // defaults. ImpresionDirecta stays set, since the window still consults it while printing;
    // AlCerrar resets it.
    RangoDocumentoEntrada.clear();
}

// The format is always checked; the ranges stop at their first fault; the copies only after
// them.
bool TfCCOMLDRE::DatosCorrectos()
{
    const bool formato = TfListadoDocumentoCompra::DatosCorrectos();
    const bool rangos = RangosValidos({{DesdeNumeroRegistro, "Desde Nº Registro"},
                                       {HastaNumeroRegistro, "Hasta Nº Registro"},
                                       {DesdeProveedor, "Desde Proveedor"},
                                       {HastaProveedor, "Hasta Proveedor"}},
                                      DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha,
                                      QStringLiteral("Hasta Fecha"));
    // The kPorProveedor text is accepted first because it is not a number and EsEnteroValido tests
    // for one.
    const bool copias = rangos && (NumeroCopias->Text() == TDocumentoRecepcion::kPorProveedor ||
                                   EsEnteroValido(NumeroCopias->Text(), QStringLiteral("Número Copias")));
    return formato && rangos && copias;
}

void TfCCOMLDRE::Listar()
{
    if (!Conexion())
        return;
    TRangoDocumentoEntrada rango;
    rutinas::LeerEntero(DesdeNumeroRegistro->Text(), rango.DesdeRegistro);
    rutinas::LeerEntero(HastaNumeroRegistro->Text(), rango.HastaRegistro);
    rutinas::LeerEntero(DesdeProveedor->Text(), rango.DesdeProveedor);
    rutinas::LeerEntero(HastaProveedor->Text(), rango.HastaProveedor);
    LeerFechas(DesdeFecha, HastaFecha, rango.DesdeFecha, rango.HastaFecha);
    TDocumentoRecepcion documento(*Conexion());
    // Handed over as text, since it may be either a number or kPorProveedor.
    documento.Copias = NumeroCopias->Text();
    documento.Valorado = ListarRegistrosEntradaValorados->Checked();
    // Only the receipts the user asked for decide whether there is anything to print.
    ListarRecorrido(documento, rango);
}
