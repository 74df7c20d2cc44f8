/*
 * Collects the options of an Intrastat declaration in a dialog and writes the resulting segments
 * to a file. The constructor builds the fields with their defaults, and CaracterDeclaracionClick
 * keeps the previous-declaration field in step with the chosen character. Listar then moves the
 * field values into a period, has TDeclaracionIntrastat select and group the items, asks for the
 * destination and only then builds and saves the segments. Nothing is written when there is
 * nothing to declare or no destination is chosen.
 */
#include "accounting/intrastat/windows/TfINTRSMAG.h"

#include "accounting/intrastat/TDeclaracionIntrastat.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"

#include <QFormLayout>

namespace
{
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
} // namespace

TfINTRSMAG::TfINTRSMAG(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fINTRSMAG"), QStringLiteral("Intrastat: Partidas en Soporte Magnético"))
{
    const QDate hoy = Reloj::Hoy();
    TipoDeclaracion = new TRadioGroup(this, QStringLiteral("Tipo Declaracion"));
    TipoDeclaracion->setObjectName(QStringLiteral("TipoDeclaracion"));
    TipoDeclaracion->SetItems({QStringLiteral("Expediciones"), QStringLiteral("Importaciones")});
    TipoDeclaracion->SetItemIndex(0);
    Campos()->addRow(TipoDeclaracion);
    const TCamposRango rango = Rango();
    rango(EditEjercicio, "EditEjercicio", QStringLiteral("Ejercicio"), QString::number(hoy.year()), 4);
    rango(EditMes, "EditMes", QStringLiteral("Mes"), QString::number(hoy.month()), 2);
    rango(NumeroPeriodo, "NumeroPeriodo", QStringLiteral("Número Periodo"), QStringLiteral("1"), 1);
    rango(FechaEnvio, "FechaEnvio", QStringLiteral("Fecha Envio"), hoy.toString(kFormatoFecha), 10);
    rango(DesdePartida, "DesdePartida", QStringLiteral("Desde Partida"), QStringLiteral("0"), 5);
    rango(HastaPartida, "HastaPartida", QStringLiteral("Hasta"), QStringLiteral("32767"), 5);
    const auto lista = [this](TComboBox*& Caja, const char* Nombre, const QString& Titulo, const QStringList& Items) {
        Caja = new TComboBox(this);
        Caja->SetName(QString::fromLatin1(Nombre));
        Caja->SetItems(Items);
        Caja->SetItemIndex(0);
        Campos()->addRow(Titulo, Caja);
    };
    lista(CaracterDeclaracion, "CaracterDeclaracion", QStringLiteral("Carácter Declaración"), TDeclaracionIntrastat::Caracteres());
    lista(Tipo, "Tipo", QStringLiteral("Tipo"), {QStringLiteral("Detallada"), QStringLiteral("D. Con Valor Estadistico")});
    rango(DeclaracionPrevia, "DeclaracionPrevia", QStringLiteral("Declaración Previa"), QString(), 35);
    Opcion(Prueba, "Prueba", QStringLiteral("Prueba"), false);
    Opcion(ReagrupacionAutomaticaPartidas, "ReagrupacionAutomaticaPartidas",
           QStringLiteral("Reagrupación Automática de Partidas"), true);
    // Connected only after DeclaracionPrevia exists, because the handler dereferences it. The
    // first item was selected before this connection, so the direct call below is what sets the
    // initial state of the field.
    connect(CaracterDeclaracion, &QComboBox::currentTextChanged, this, [this] { CaracterDeclaracionClick(); });
    CaracterDeclaracionClick();
    Completar(true);
}

void TfINTRSMAG::CaracterDeclaracionClick(QObject*)
{
    const QString c = CaracterDeclaracion->Text();
    // These literals have to match the texts that TDeclaracionIntrastat::Caracteres() puts in the
    // list; a character spelt otherwise leaves the previous reference disabled and read-only.
    const bool previa = c == QLatin1String("Rectificativa") || c == QLatin1String("Anulativa");
    DeclaracionPrevia->setEnabled(previa);
    DeclaracionPrevia->setReadOnly(!previa);
}

bool TfINTRSMAG::DatosCorrectos()
{
    // Only the sending date is checked here, the text that Listar later parses with
    // TextoAFechaHora. Year, month and item numbers go through toInt, which gives 0 for text that
    // is no number.
    return EsFechaValida(FechaEnvio->Text(), QStringLiteral("Fecha Envio"));
}

void TfINTRSMAG::Listar()
{
    TPeriodoIntrastat p;
    p.TipoTransaccion = TipoDeclaracion->ItemIndex() == 0 ? QStringLiteral("Expedicion") : QStringLiteral("Importacion");
    p.Ejercicio = EditEjercicio->Text().toInt();
    p.Mes = EditMes->Text().toInt();
    p.NumeroPeriodo = NumeroPeriodo->Text();
    p.Caracter = CaracterDeclaracion->Text();
    p.DesdePartida = DesdePartida->Text().toInt();
    p.HastaPartida = HastaPartida->Text().toInt();
    if (!SesionDatos() || !SesionDatos()->Database)
        return;
    const QList<TPartidaIntrastat> lineas = TDeclaracionIntrastat::Lineas(
        TDeclaracionIntrastat(SesionDatos()->Database).Partidas(p), p, ReagrupacionAutomaticaPartidas->Checked(), true);
    // p.SinOperacion() lets a period through without lines; for the others an empty selection ends
    // here, before the user is asked for a file.
    if (!p.SinOperacion() && lineas.isEmpty()) {
        MensajeAviso(QStringLiteral("No hay Datos para Procesar"));
        return;
    }
    // An empty path covers both a dialog that gave no file and a missing ModuloDatos, and both end
    // without a message.
    const QString ruta = ModuloDatos ? ModuloDatos->ElegirArchivo({}, QStringLiteral("Todos los Archivos (*.*)|*.*"),
                                                                  QStringLiteral("INTRSTAT.TXT"), true)
                                     : QString();
    if (ruta.isEmpty())
        return;
    TOpcionesCusdec o;
    o.FechaEnvio = TextoAFechaHora(FechaEnvio->Text()).date();
    o.Ahora = Ahora();
    // Compared with the caption given to the Tipo list in the constructor, so renaming that item
    // there alone would make this false for every declaration.
    o.Detallada = Tipo->Text() == QLatin1String("Detallada");
    o.Prueba = Prueba->Checked();
    o.DeclaracionPrevia = DeclaracionPrevia->Text();
    const QStringList segmentos =
        TDeclaracionIntrastat::Segmentos(lineas, p, TDeclaracionIntrastat::DeclaranteDeParametros(), o);
    if (!TDeclaracionIntrastat::GrabarFichero(ruta, segmentos))
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar el formato!"));
}
