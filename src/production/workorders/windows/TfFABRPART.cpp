/*
 * Shows work parts in a grid and narrows them by order, unit, operator and day. Those four
 * optional restrictions live in Rango, which the properties and the menu actions change and
 * AplicarRango puts into effect; the base window then asks LeerFilas for the rows in blocks. As
 * cells are left and rows saved, the overrides pass the row to m_partes, which checks it, fills it
 * in and stores it. The menu actions do nothing while a row is being edited.
 */
#include "production/workorders/windows/TfFABRPART.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"

#include <QAction>
#include <QHash>
#include <QTableWidget>

namespace
{

const QList<TColumnaParte>& ColumnasPartes()
{
    using T = TTipoColumna;
    // The first text of each entry is the key of the value in the row maps. The same names are
    // written out in SalirColumna, RangoFilas and BusquedaColumna, so a rename has to reach them
    // too.
    static const QList<TColumnaParte> columnas = {
        {"CodigoOperario", "Operario", T::Entero},
        {"Fecha", "Fecha", T::Fecha},
        {"Hora", "H.Inicio", T::Hora},
        {"FechaFinal", "F.Final", T::Fecha},
        {"HoraFinal", "H.Final", T::Hora},
        {"NumeroOrden", "N.Orden", T::Entero},
        {"Unidad", "Unidad", T::Texto},
        {"CodigoOperacion", "C.Oper", T::Texto},
        {"CodigoProceso", "C.Proc", T::Texto},
        {"GradoAvance", "Av", T::Texto},
        {"Tiempo", "Tiempo", T::Numero},
        {"Tarifa", "Tarifa", T::Numero},
        {"Importe", "Importe", T::Numero},
        {"CantidadRealizada", "C.Realizada", T::Numero},
        {"CantidadDefectuosas", "C.Defectuosas", T::Numero},
        {"CodigoIncidencia", "Incidencia", T::Entero},
        {"GrupoAnalisis", "G.Análisis", T::Texto},
        {"PoblacionDestino", "Población Destino", T::Texto},
        {"Kilometros", "Kilómetros", T::Numero},
        {"ImporteGastos", "Gastos", T::Numero},
        {"Observaciones", "Observaciones", T::Texto},
    };
    return columnas;
}

} // namespace

TfFABRPART::TfFABRPART(QWidget* parent)
    : TVentanaPartesOT(QStringLiteral("fFABRPART"), QStringLiteral("Introducción de Partes de Trabajo (Fabricación)"),
                       parent),
      m_partes(Fabricacion())
{
    Iniciar(ColumnasPartes(), 3,
            {{QStringLiteral("NombreOperario"), QStringLiteral("Operario")},
             {QStringLiteral("DescripcionOrden"), QStringLiteral("Orden")},
             {QStringLiteral("DescripcionUnidad"), QStringLiteral("Unidad")},
             {QStringLiteral("DescripcionProceso"), QStringLiteral("C.Proceso")},
             {QStringLiteral("DescripcionOperacion"), QStringLiteral("Operación")},
             {QStringLiteral("DescripcionIncidencia"), QStringLiteral("Incidencia")},
             {QStringLiteral("DescripcionGrupoAnalisis"), QStringLiteral("G.Análisis")}},
            {QStringLiteral("PARTEF"), QStringLiteral("OPERARIO"), QStringLiteral("PROCESO"), QStringLiteral("CODIGOOP"),
             QStringLiteral("ORDENF"), QStringLiteral("UDADINT"), QStringLiteral("DISTKILO"), QStringLiteral("INCIDENC"),
             QStringLiteral("GRANALIS")});
    // Builds a menu entry from a pointer to one of the click methods, which share the QObject*
    // parameter and are called here with no sender.
    const auto accion = [this](const QString& Texto, const QKeySequence& Tecla, void (TfFABRPART::*Metodo)(QObject*)) {
        auto* a = new QAction(Texto, this);
        a->setShortcut(Tecla);
        // The shortcut works wherever the focus is within the window, including inside the grid.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, Metodo] { (this->*Metodo)(nullptr); });
        AnadirAccionMenu(a);
        return a;
    };
    RestringirAUnOperario1 = accion(QStringLiteral("Restringir a un &Operario"), QKeySequence(Qt::CTRL | Qt::Key_O),
                                    &TfFABRPART::RestringirAUnOperarioClick);
    RestringirAUnaFecha1 = accion(QStringLiteral("&Restringir a una Fecha del Operario"),
                                  QKeySequence(Qt::CTRL | Qt::Key_F), &TfFABRPART::RestringirAUnaFechaClick);
    // An empty key sequence leaves this entry without a shortcut.
    DesactivarRestricciones1 =
        accion(QStringLiteral("Desactivar restricciones"), QKeySequence(), &TfFABRPART::DesactivarRestriccionesClick);
    // Rango is still empty here, so the window starts without restrictions. A caller that sets
    // NumeroOrden or Unidad afterwards has to call AplicarRango again.
    AplicarRango();
}

TfFABRPART::~TfFABRPART() = default;

void TfFABRPART::SetNumeroOrden(int Numero)
{
    // Zero or a negative number lifts the restriction, which agrees with NumeroOrden() giving 0
    // when there is none.
    if (Numero > 0)
        Rango.NumeroOrden = Numero;
    else
        Rango.NumeroOrden.reset();
}

void TfFABRPART::SetUnidad(const QString& Unidad)
{
    // A blank unit lifts the restriction; otherwise it is kept trimmed, so " A1 " restricts to
    // "A1".
    if (Unidad.trimmed().isEmpty())
        Rango.Unidad.reset();
    else
        Rango.Unidad = Unidad.trimmed();
}

QList<QVariantMap> TfFABRPART::LeerFilas(int Desde, int Cuantas, bool* Ok)
{
    // The filters are added to a copy. Written into Rango itself, they would stay there after the
    // user had removed them from the grid.
    TRangoPartesOT rango = Rango;
    rango.Valores = FiltrosValor();
    rango.Condicion = FiltroGuardado();
    return m_partes.Leer(rango, Desde, Cuantas, Ok);
}

QList<QPair<QString, QVariant>> TfFABRPART::RangoFilas() const
{
    // Gives the restrictions as field and value pairs, leaving out those not set. The filters that
    // LeerFilas adds are not part of it.
    QList<QPair<QString, QVariant>> rango;
    if (Rango.NumeroOrden)
        rango.append({QStringLiteral("NumeroOrden"), *Rango.NumeroOrden});
    if (Rango.Unidad)
        rango.append({QStringLiteral("Unidad"), *Rango.Unidad});
    if (Rango.Operario)
        rango.append({QStringLiteral("CodigoOperario"), *Rango.Operario});
    if (Rango.Fecha)
        rango.append({QStringLiteral("Fecha"), TPartesTrabajoOT::Fecha(QDateTime(*Rango.Fecha, QTime(0, 0)))});
    return rango;
}

QVariantMap TfFABRPART::NuevaFila(const QVariantMap* Anterior, const QVariantMap* Duplicada)
{
    return m_partes.FilaNueva(Anterior, Duplicada);
}

QPair<QString, QString> TfFABRPART::BusquedaColumna(const QString& Campo) const
{
    static const QHash<QString, QString> tablas = {
        {QStringLiteral("CodigoOperario"), QStringLiteral("OPERARIO")},
        {QStringLiteral("NumeroOrden"), QStringLiteral("ORDENF")},
        {QStringLiteral("Unidad"), QStringLiteral("UDADINT")},
        {QStringLiteral("CodigoProceso"), QStringLiteral("PROCESO")},
        {QStringLiteral("CodigoOperacion"), QStringLiteral("CODIGOOP")},
        {QStringLiteral("PoblacionDestino"), QStringLiteral("DISTKILO")},
        {QStringLiteral("CodigoIncidencia"), QStringLiteral("INCIDENC")},
        {QStringLiteral("GrupoAnalisis"), QStringLiteral("GRANALIS")}};
    // The analysis groups offered are those of the categories of the work parts' profile.
    const QString filtro = Campo == QLatin1String("GrupoAnalisis") && ModuloDatos
                               ? ModuloDatos->FiltroGrupoAnalisis(QStringLiteral("ParteF"))
                               : QString();
    // A column missing from the table gives an empty name, meaning there is nothing to look up for
    // it.
    return {tablas.value(Campo), filtro};
}

bool TfFABRPART::SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariantMap& Antes, bool Nueva, bool*)
{
    // The row is passed on to be filled as well as checked, so the operator, date and hour read
    // below are the values as the checks left them.
    if (!m_partes.Validar(Fila, Campo, Antes, Nueva))
        return false;
    // Operator, date and start hour together tell one part from another, and the hour is the last
    // of the three columns. A second part of operator 7 on the same day at 08:00 is therefore
    // refused as soon as the hour is left, before the rest is typed.
    if (Nueva && Campo == QLatin1String("Hora") &&
        m_partes.ExisteParte(Fila.value(QStringLiteral("CodigoOperario")), Fila.value(QStringLiteral("Fecha")),
                             Fila.value(QStringLiteral("Hora")))) {
        MensajeAviso(QStringLiteral("¡ Ya existe el registro !"));
        return false;
    }
    return true;
}

bool TfFABRPART::GrabarFila(QVariantMap& Fila, const QVariantMap& Antes, bool Nueva)
{
    // The column being edited is named for the checks, with -1 standing for no grid. Grabar runs
    // just when the checks have passed, and it receives the row with what they filled in.
    return m_partes.Validar(Fila, CampoColumna(DBGrid1 ? DBGrid1->currentColumn() : -1), Antes, Nueva, true) &&
           m_partes.Grabar(Fila, Nueva);
}

bool TfFABRPART::EliminarFila(const QVariantMap& Fila)
{
    return m_partes.Eliminar(Fila);
}

void TfFABRPART::RestringirAUnOperarioClick(QObject*)
{
    // Changing the range would reread the grid under a row still being typed.
    if (Editando())
        return;
    // The current row's operator is offered as the answer, so accepting it restricts to the
    // operator in view.
    QString respuesta = TextoValor(FilaActual().value(QStringLiteral("CodigoOperario")));
    MensajePeticion(QStringLiteral("Introduzca el Código del Operario: "), respuesta);
    bool ok = false;
    // The whole text has to be a number: "12" gives operator 12, while "12a" fails and counts as
    // no code.
    const int operario = respuesta.trimmed().toInt(&ok);
    // An empty answer (or one that is no code) lifts the restriction.
    if (ok)
        Rango.Operario = operario;
    else
        Rango.Operario.reset();
    // A day restriction was set for the former operator, so it does not carry over to the new one.
    Rango.Fecha.reset();
    AplicarRango();
}

void TfFABRPART::RestringirAUnaFechaClick(QObject*)
{
    if (Editando())
        return;
    QDate fecha = Reloj::Hoy();
    // Without a date the present restrictions stay untouched.
    if (!PedirFecha(QStringLiteral("Introduzca la Fecha: "), fecha))
        return;
    // The operator is taken from the current row without asking and set together with the day. A
    // restriction to an order or a unit stays in force beside them.
    Rango.Operario = VarianteAEntero(FilaActual().value(QStringLiteral("CodigoOperario")));
    Rango.Fecha = fecha;
    AplicarRango();
}

void TfFABRPART::DesactivarRestriccionesClick(QObject*)
{
    if (Editando())
        return;
    // This resets the whole range, including the order and unit that the opening window may have
    // set, and not just what the menu restricted.
    Rango = {};
    AplicarRango();
}
