/*
 * Lets the user look for a record in one of two dialogs, chosen by configuration, and returns the
 * values of the chosen row; given a table or a query, it also moves that to the row. The public
 * searches fill the shared ParamBuscar and call Dialogo, then Terminar empties the condition and
 * the columns, and Elegido tells whether a row was chosen. Elegido can ask after the dialog has
 * closed because the forms are kept and reused. The parameters must be set right before the search
 * that uses them.
 */
#include "core/dialogs/BusquedaRegistros.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TfGENEBUSG.h"
#include "core/dialogs/TfGENEBUSQ.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"

namespace
{

// The shared search parameters: the caller's condition and columns serve one search only.
struct TParamBuscar {
    QString Filtro;
    QString CamposVisibles;
    // Carries the initial search text after the prefix "PorDefecto=". BuscarRegistro takes it out
    // and clears it before the dialog opens.
    QString PosicionActual;
};
TParamBuscar ParamBuscar;

// Read anew at each call, and exactly "SI" counts. The answer must stay the same during a search,
// because Dialogo and Elegido both use it to choose the form.
bool Clasica()
{
    return ConfiguracionInicio().BusquedaClasicaActivada == QLatin1String("SI");
}

// One form per class, held in the registry under the class name. The QPointer turns null when its
// form is destroyed, so the next call makes a new one. The form has no parent.
template <class T> T* Instancia(const char* clase)
{
    QPointer<QObject>& global = TRegistroClases::Instance().Instancia(QString::fromLatin1(clase));
    if (auto* f = qobject_cast<T*>(global.data()))
        return f;
    auto* f = new T(nullptr);
    global = f;
    return f;
}

// The result lines as the answer: "NULL" lines empty.
QVariant Arreglo(const QString& lineas)
{
    // An empty text still gives a list with one empty value, so the length of the list cannot tell
    // that nothing was chosen; callers ask Elegido first. The lines "A1", "NULL", "7" give "A1",
    // an empty text and "7".
    QVariantList valores;
    for (const QString& l : lineas.split(QStringLiteral("\r\n")))
        valores << (l == QLatin1String("NULL") ? QString() : l);
    return valores;
}

void Terminar()
{
    ParamBuscar.Filtro.clear();
    ParamBuscar.CamposVisibles.clear();
}

// Runs the configured dialog; the lines of the chosen row, or a null text when none.
QString Dialogo(const QString& tabla, int indice, QString opciones, const QString& inicial)
{
    if (Clasica()) {
        TfGENEBUSQ* f = FormularioBusquedaClasica();
        f->NombreTabla = tabla;
        f->Filtro = ParamBuscar.Filtro;
        f->CamposVisibles = ParamBuscar.CamposVisibles;
        f->IndiceBusqueda = indice;
        f->SetDatoABuscar(inicial);
        const int r = f->ShowModal();
        // The result is copied before the form is touched again. Clearing the search text then
        // keeps the reused form from opening with it next time.
        const QString resultado = f->Resultado;
        f->SetDatoABuscar(QString());
        return r == mrYes ? resultado : QString();
    }
    // This dialog takes the initial text as one more option; opciones is a copy, so the caller's
    // text is not changed. The search index is used by the classic dialog alone.
    if (!inicial.isEmpty())
        opciones += QStringLiteral(",DatoABuscar=") + inicial;
    TfGENEBUSG* f = FormularioBusquedaGeneral();
    f->CamposVisibles = ParamBuscar.CamposVisibles;
    const QString resultado = f->EjecutarBusquedaGeneral(tabla, ParamBuscar.Filtro, opciones);
    return f->ModalResult == mrOk ? resultado : QString();
}

// Valid right after Dialogo, since it reads the modal result left in the form. It tells a chosen
// row with empty values from no choice.
bool Elegido()
{
    return Clasica() ? FormularioBusquedaClasica()->ModalResult == mrYes
                     : FormularioBusquedaGeneral()->ModalResult == mrOk;
}

} // namespace

TfGENEBUSG* FormularioBusquedaGeneral()
{
    return Instancia<TfGENEBUSG>("TfGENEBUSG");
}

TfGENEBUSQ* FormularioBusquedaClasica()
{
    return Instancia<TfGENEBUSQ>("TfGENEBUSQ");
}

TfGENEFILT* FormularioFiltros()
{
    return Instancia<TfGENEFILT>("TfGENEFILT");
}

void FiltrarRegistros(TXOQTable* Tabla)
{
    FormularioFiltros()->FiltrarRegistros(Tabla);
}

void FiltrarRegistros(TDataSet* Tabla)
{
    FormularioFiltros()->FiltrarRegistros(Tabla);
}

// An invalid QVariant means that no row was chosen or the table name was blank; otherwise the
// answer is a list with one value per line of the result.
QVariant BuscarRegistro(const QString& NombreTabla, int IndiceBusqueda, const QString& Opciones)
{
    if (NombreTabla.trimmed().isEmpty()) {
        Terminar();
        return {};
    }
    QString inicial;
    // "PorDefecto=12" opens the dialog with "12"; without the prefix it opens with no text.
    if (ParamBuscar.PosicionActual.contains(QLatin1String("PorDefecto=")))
        inicial = QString(ParamBuscar.PosicionActual).remove(QStringLiteral("PorDefecto="));
    ParamBuscar.PosicionActual.clear();
    // The columns always come from this call's options, while the condition is whatever the
    // calling routine has just stored.
    ParamBuscar.CamposVisibles = ValorParametro(QStringLiteral("CamposVisibles"), Opciones);
    const QString lineas = Dialogo(NombreTabla, IndiceBusqueda, Opciones, inicial);
    Terminar();
    if (!Elegido())
        return {};
    return Arreglo(lineas);
}

QVariant BuscarRegistroConFiltro(const QString& NombreTabla, int IndiceBusqueda,
                                 const QString& Filtro, const QString& Opciones)
{
    // Stored just before the call, because every way out of BuscarRegistro clears it.
    ParamBuscar.Filtro = Filtro;
    return BuscarRegistro(NombreTabla, IndiceBusqueda, Opciones);
}

QVariant BuscarRegistroConDefecto(const QString& NombreTabla, int IndiceBusqueda,
                                  const QString& Filtro, const QString& DatoPorDefecto,
                                  const QString& Opciones)
{
    ParamBuscar.Filtro = Filtro;
    ParamBuscar.PosicionActual = QStringLiteral("PorDefecto=") + DatoPorDefecto;
    return BuscarRegistro(NombreTabla, IndiceBusqueda, Opciones);
}

QVariant BuscarRegistroConOpciones(const QString& NombreTabla, const QString& Opciones)
{
    ParamBuscar.Filtro = ValorParametro(QStringLiteral("Filtro"), Opciones);
    const QString defecto = ValorParametro(QStringLiteral("DatoABuscarPorDefecto"), Opciones);
    // Without a default the text stays empty, with no prefix, and BuscarRegistro passes no initial
    // text.
    ParamBuscar.PosicionActual =
        defecto.isEmpty() ? QString() : QStringLiteral("PorDefecto=") + defecto;
    // A missing or non-numeric index becomes 0.
    const int indice = ValorParametro(QStringLiteral("IndiceBusqueda"), Opciones).toInt();
    return BuscarRegistro(NombreTabla, indice, Opciones);
}

QVariant BuscarEnTabla(TXOQTable* Tabla, int IndiceBusqueda, const QString& Opciones)
{
    if (!Tabla || Tabla->TableName().isEmpty()) {
        Terminar();
        return {};
    }
    // The table's position is asked for just when the data module exists and the table is open;
    // otherwise the text stays empty, and the chop below does nothing to it.
    QString actual = ModuloDatos && Tabla->Active() ? ModuloDatos->PosicionActual(Tabla->DataSet())
                                                    : QString();
    actual.chop(1);
    // The columns are reset but the condition is not: BuscarEnTablaConFiltro may have just set it.
    ParamBuscar.CamposVisibles.clear();
    const QString lineas =
        Dialogo(Tabla->TableName(), IndiceBusqueda, Opciones, Clasica() ? actual : QString());
    Terminar();
    if (!Elegido())
        return {};
    // With several rows each line is one row with its values separated by "|", and "1|NULL|x"
    // becomes "1||x". The rows are returned without moving the table.
    if (!Clasica() && Opciones.contains(QLatin1String("Multiseleccion"))) {
        QVariantList filas;
        for (const QString& l : lineas.split(QStringLiteral("\r\n"))) {
            QStringList valores = l.split(QLatin1Char('|'));
            for (QString& v : valores)
                if (v == QLatin1String("NULL"))
                    v.clear();
            filas << valores.join(QLatin1Char('|'));
        }
        return filas;
    }
    // The caller receives the whole row; clave is a separate list that loses the values not used
    // to find the record.
    const QVariant resultado = Arreglo(lineas);
    QVariantList clave = resultado.toList();
    if (Tabla->MasterSource() && !clave.isEmpty())
        clave.removeLast();
    // The last key value is checked against the field at the same position, after making sure that
    // the table has that many fields. A time field is left out of the key.
    TDataSet* datos = Tabla->DataSet();
    if (!clave.isEmpty() && datos && clave.size() - 1 < datos->FieldCount() &&
        TModuloDatos::EsCampoHora(datos->Fields(clave.size() - 1)))
        clave.removeLast();
    // An exception during the move ends in a notice, and the chosen row is still returned.
    try {
        Tabla->FindKey(clave);
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No ha sido posible encontrar el dato solicitado!"));
    }
    return resultado;
}

QVariant BuscarEnTablaConFiltro(TXOQTable* Tabla, int IndiceBusqueda, const QString& Filtro,
                                const QString& Opciones)
{
    ParamBuscar.Filtro = Filtro;
    ParamBuscar.CamposVisibles.clear();
    return BuscarEnTabla(Tabla, IndiceBusqueda, Opciones);
}

QVariant BuscarFilaEnQuery(TXOQQuery* Query, int IndiceBusqueda, const QString& Opciones)
{
    if (!Query)
        return {};
    // The table to search is taken from the query's own SQL text, and any condition or columns
    // left from before are dropped.
    const QString tabla = TablaSentenciaSQL(Query->SQL().Text());
    ParamBuscar.Filtro.clear();
    ParamBuscar.CamposVisibles.clear();
    const QString lineas = Dialogo(tabla, 0, Opciones, QString());
    Terminar();
    if (!Elegido())
        return {};
    const QVariant resultado = Arreglo(lineas);
    const QVariantList valores = resultado.toList();
    // The query is moved when the row has one to four values; a longer one is just returned. A
    // single value is passed bare, several as a list to go with the index's field names.
    if (valores.size() >= 1 && valores.size() <= 4 && ModuloDatos) {
        try {
            Query->Locate(ModuloDatos->NombreCamposIndice(tabla, QString()),
                          valores.size() == 1 ? valores.first() : QVariant(valores));
        } catch (const std::exception&) {
            MensajeAviso(QStringLiteral("¡No ha sido posible encontrar el dato solicitado!"));
        }
    }
    return resultado;
}
