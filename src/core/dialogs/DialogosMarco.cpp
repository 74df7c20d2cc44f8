/*
 * Runs the framework's modal dialogs from plain texts: parameters say what to show, data lines
 * hold the values, and most answers return as text. The list dialogs load their lines into a
 * temporary database table, show it in a grid and read the rows back before dropping it. The
 * record viewers fill a grid of names and values from a dataset, and the one for user fields
 * writes accepted changes back. InstalarDialogosMarco puts these functions on the hooks of the
 * data module and the main form, so it has to run before the dialogs are called through those
 * hooks.
 */
#include "core/dialogs/DialogosMarco.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TStringGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/dialogs/TfGENECALC.h"
#include "core/dialogs/TfGENECPRO.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/dialogs/NavegadorIncrustado.h"
#include "core/dialogs/TfGENEDOCE.h"
#include "core/dialogs/TfGENEKPAD.h"
#include "core/dialogs/TfGENEMLIS.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/dialogs/TfGENERESP.h"
#include "core/dialogs/TfGENESELE.h"
#include "core/dialogs/TfGENETEXT.h"
#include "core/dialogs/TfGENEVLIS.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"

#include <QListWidget>

namespace
{

// Column 1 of every temporary list table is the line number, which is also the primary index. The
// caller's fields therefore start at column 2.
const QString kCabeceraTemporal = QStringLiteral("Tabla Temporal\r\n"
                                                 "/C/1/GENEMLISLinea/ftInteger/0/*/\r\n");
const QString kIndiceTemporal = QStringLiteral("/I/1/<Primary>/GENEMLISLinea");

// One element of a field definition list ("name,type,size,flags,rule,...").
struct TDefinicionCampo {
    QStringList Partes;
    // A part beyond the end reads as empty, so callers can ask for an optional part without
    // checking how many were given.
    QString Parte(int i) const { return i < Partes.size() ? Partes.at(i).trimmed() : QString(); }
    QString Nombre() const { return Parte(0); }
    QString Tipo() const { return Parte(1); }
};

QList<TDefinicionCampo> LeerDefiniciones(const QString& Texto)
{
    QList<TDefinicionCampo> definiciones;
    // Blank elements are skipped, so a closing ";" adds no nameless field.
    for (const QString& elemento : Texto.split(QLatin1Char(';'))) {
        if (!elemento.trimmed().isEmpty())
            definiciones.append({elemento.split(QLatin1Char(','))});
    }
    return definiciones;
}

// Date-time fields are told apart by name alone: one whose name contains "hora", in any case, is
// shown as a time without its date.
bool ContieneHora(const QString& Nombre)
{
    return Nombre.contains(QLatin1String("hora"), Qt::CaseInsensitive);
}

QString SinSaltos(QString Texto)
{
    // CR LF goes first so that a pair becomes one blank; replacing the LF first would leave the CR
    // in the text.
    return Texto.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Encodes the line breaks of the value, so that each memo field takes exactly one line of the list
// the viewer receives.
QString LineaMemo(const QString& Campo, QString Valor)
{
    Valor.replace(QLatin1String("\r\n"), kSaltoMemo).replace(QLatin1Char('\n'), kSaltoMemo);
    return Campo + kSeparadorMemo + Valor + QLatin1String("\r\n");
}

bool EsMemo(TFieldType Tipo)
{
    return Tipo == ftMemo || Tipo == ftWideMemo;
}

// The time part of a date-time text ("dd/mm/yyyy hh:nn:ss" or a bare time).
QString TextoHora(const QString& Valor)
{
    const QDateTime fecha = TextoAFechaHora(Valor);
    return fecha.time().toString(QStringLiteral("HH:mm:ss"));
}

// ---- The list window's temporary table --------------------------------------------------

class TTablaTemporalLista
{
public:
    // Drops the table on early returns and exceptions too. The object must be declared after its
    // window, so that it is destroyed first and can still close the window's dataset.
    ~TTablaTemporalLista() { Eliminar(); }
    // Declares and opens the table of the window; false when it cannot be had.
    bool Crear(TfGENEMLIS& Ventana, const QString& Declaracion)
    {
        if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
            return false;
        m_conexion = &fGENEINIC->DatabaseGeneral->Conexion();
        TOpcionesCreacionTabla opciones;
        opciones.ConexionGeneral = m_conexion;
        opciones.Propietario = Ventana.Name();
        QString tabla = QStringLiteral("Temporal");
        if (!CreacionTablaOK(tabla, *m_conexion, Declaracion, -1, opciones))
            return false;
        // Kept before the opening is tried: if Open fails, the destructor still has a name to
        // drop.
        m_nombre = tabla;
        m_ventana = &Ventana;
        try {
            Ventana.Temporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
            Ventana.Temporal->SetTableName(tabla);
            Ventana.Temporal->Mostrar100Percent = true;
            Ventana.Temporal->Open();
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    // Closes and drops the table; errors are of no consequence here.
    void Eliminar()
    {
        // An empty name means that no table was created or that it is already dropped, so calling
        // this again does nothing.
        if (m_nombre.isEmpty())
            return;
        try {
            // The window's dataset is closed first so that it no longer uses the table when the
            // DROP runs.
            if (m_ventana)
                m_ventana->Temporal->Close();
            m_conexion->Execute(QStringLiteral("DROP TABLE ") + m_nombre);
        } catch (const std::exception&) {
        }
        m_nombre.clear();
    }

private:
    TSqlConnection* m_conexion = nullptr;
    TfGENEMLIS* m_ventana = nullptr;
    QString m_nombre;
};

// Assigns a text to a field; false when the field refuses it.
bool AsignarTexto(TField* Campo, const QString& Valor)
{
    // A missing field counts as a refusal, which lets callers pass the result of FindField
    // directly.
    if (!Campo)
        return false;
    try {
        Campo->SetAsString(Valor);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Fills the list table from "|"-separated lines, showing the progress.
void CargarDatosLista(TXOQTable* Tabla, const QList<TDefinicionCampo>& Campos, int NumeroCampos,
                      const QString& Datos)
{
    const QStringList lineas = LineasTexto(Datos);
    auto& progreso = TProgreso::Instance();
    progreso.MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Carga de datos"),
                             QStringLiteral("Cargando..."));
    for (int i = 0; i < lineas.size(); ++i) {
        progreso.MensajeProgreso({}, QStringLiteral("Carga de datos"),
                                 QStringLiteral("Cargando...%1/%2").arg(i + 1).arg(lineas.size()));
        const QStringList valores = lineas.at(i).split(QLatin1Char('|'));
        Tabla->Append();
        // The line number, counted from 1, fills the primary index and so records the position
        // each line had in the text.
        Tabla->FieldByName(QStringLiteral("GENEMLISLinea"))->SetAsInteger(i + 1);
        // The loop stops at the shortest of the field count, the definitions and the values. With
        // 4 fields, the line "A|B" sets the first two and leaves the others unset.
        for (int j = 0; j < NumeroCampos && j < Campos.size() && j < valores.size(); ++j) {
            TField* campo = Tabla->FindField(Campos.at(j).Nombre());
            QString valor = valores.at(j);
            // Data lines cannot hold real line breaks, so memo values arrive with kSaltoMemo in
            // their place and get them back here.
            if (Campos.at(j).Tipo() == QLatin1String("ftMemo"))
                valor.replace(kSaltoMemo, QLatin1String("\r\n"));
            // The result is ignored: a value the field refuses leaves that field unset and the
            // loading goes on.
            AsignarTexto(campo, valor);
        }
        Tabla->Post();
    }
    progreso.MensajeProgreso(QStringLiteral("OFF"), {}, {});
    if (ModuloDatos)
        RefrescarTabla(*ModuloDatos, Tabla);
    Tabla->First();
}

// The grid columns of the definitions: hidden (-1), read-only, width; rules and look-ups.
void AplicarDefiniciones(TfGENEMLIS& Ventana, const QList<TDefinicionCampo>& Campos,
                         int NumeroCampos)
{
    TXOQDBGrid* grid = Ventana.DBGrid1;
    grid->Columns.Clear();
    const int anchoLetra = grid->fontMetrics().averageCharWidth();
    for (int j = 0; j < NumeroCampos && j < Campos.size(); ++j) {
        const TDefinicionCampo& d = Campos.at(j);
        // Part 2 serves as the column width in letters and, through TamanoCampoLista, as the
        // declared field size. A missing one reads as 0.
        const int ancho = d.Parte(2).toInt();
        TColumn* columna = grid->Columns.Add();
        columna->FieldName = d.Nombre();
        columna->Title.Caption = d.Nombre();
        // The column is added even when hidden, so the grid keeps one column per definition in the
        // same order.
        columna->Visible = ancho != -1 && d.Nombre() != QLatin1String("EstiloLinea");
        if (ancho > 0)
            columna->Width = ancho * anchoLetra;
        else if (TField* campo = columna->Field())
            columna->Width = qMax(AnchoVisualCampo(campo), d.Nombre().size()) * anchoLetra;
        columna->ReadOnly = d.Parte(3).contains(QLatin1String("ReadOnly"));
        // Rules are stored as "Field:rule" and look-ups as "lookup>Field", both only for the
        // fields that have one. These lists are therefore read by name and not by position.
        if (!d.Parte(4).isEmpty())
            Ventana.ListaReglasCalculo << d.Nombre() + QLatin1Char(':') + d.Parte(4);
        if (!d.Parte(6).isEmpty())
            Ventana.ListaTablasConexion << d.Parte(6) + QLatin1Char('>') + d.Nombre();
    }
    grid->LayoutChanged();
}

// The size of a list field: -1 hides the column (text and memo fields get 30).
QString TamanoCampoLista(const TDefinicionCampo& d)
{
    // A width of -1 cannot be a field size, hence the substitutes: "Nota,ftString,-1" is declared
    // with 30, "Total,ftFloat,-1" with 0. A missing size is declared as 0 for any type.
    const QString tamano = d.Parte(2).isEmpty() ? QStringLiteral("0") : d.Parte(2);
    if (tamano != QLatin1String("-1"))
        return tamano;
    const bool texto = d.Tipo() == QLatin1String("ftString") || d.Tipo() == QLatin1String("ftMemo");
    return texto ? QStringLiteral("30") : QStringLiteral("0");
}

QString LineaFila(TXOQTable* Tabla, const QList<TDefinicionCampo>& Campos, int NumeroCampos)
{
    QStringList valores;
    for (int j = 0; j < NumeroCampos && j < Campos.size(); ++j) {
        // A field the table lacks gives an empty value instead of being left out, so later values
        // keep their position between the bars.
        const TField* campo = Tabla->FindField(Campos.at(j).Nombre());
        valores << (campo ? campo->AsString() : QString());
    }
    return valores.join(QLatin1Char('|'));
}

QStringList TodasLasFilas(TXOQTable* Tabla, const QList<TDefinicionCampo>& Campos, int NumeroCampos)
{
    QStringList lineas;
    // Moves the table's cursor and leaves it past the last row.
    Tabla->First();
    while (!Tabla->Eof()) {
        lineas << LineaFila(Tabla, Campos, NumeroCampos);
        Tabla->Next();
    }
    return lineas;
}

void ConfigurarBotonesLista(TfGENEMLIS& Ventana, bool Consulta, bool SinSeleccion)
{
    // An editing window keeps its buttons and captions and changes just this hint; what follows is
    // for query mode.
    if (!Consulta) {
        Ventana.pbCancelar->setToolTip(QStringLiteral("Rechazar los datos y Abandonar"));
        return;
    }
    Ventana.pbRestablecer->hide();
    Ventana.pbAceptar->SetCaption(QStringLiteral("&Conforme"));
    if (SinSeleccion) {
        Ventana.pbAceptar->setToolTip({});
        Ventana.pbCancelar->setToolTip(QStringLiteral("Abandonar"));
    } else {
        Ventana.pbAceptar->setToolTip(QStringLiteral("Aceptar los datos seleccionados"));
        Ventana.pbCancelar->setToolTip(QStringLiteral("Abandonar sin seleccionar ningún dato"));
        // Whole rows are selected because the answer of a query is a row; "Sin Seleccion" leaves
        // this out.
        Ventana.DBGrid1->SetOptions(Ventana.DBGrid1->Options() | dgRowSelect);
    }
}

void AplicarOpcionesLista(TfGENEMLIS& Ventana, const QString& Opciones)
{
    // Options are looked for anywhere in the text, so their order and separators do not matter.
    // Insertion is allowed unless the text forbids it.
    Ventana.OpcionNoRedimensionarDBGrid = Opciones.contains(QLatin1String("NoRedimensionarGrid"));
    if (Opciones.contains(QLatin1String("Multiseleccion")))
        Ventana.DBGrid1->SetOptions(Ventana.DBGrid1->Options() | dgMultiSelect);
    Ventana.PermitirInsercion = !Opciones.contains(QLatin1String("NoPermitirInsercion"));
}

// The rows a confirmed choice gives: the selected ones, every remaining one, or the current.
QStringList FilasElegidas(TfGENEMLIS& Ventana, bool Eliminar, const QList<TDefinicionCampo>& Campos,
                          int NumeroCampos)
{
    TXOQTable* tabla = Ventana.Temporal;
    const QList<QByteArray> marcas = Ventana.DBGrid1->SelectedRows();
    // Marked rows come before the deletion mode: if the user leaves rows marked, just those are
    // returned, in the order SelectedRows gives them.
    if ((Ventana.DBGrid1->Options() & dgMultiSelect) && !marcas.isEmpty()) {
        QStringList lineas;
        for (const QByteArray& marca : marcas) {
            tabla->DataSet()->GotoBookmark(marca);
            lineas << LineaFila(tabla, Campos, NumeroCampos);
        }
        return lineas;
    }
    if (Eliminar)
        return TodasLasFilas(tabla, Campos, NumeroCampos);
    // An empty table has no current row, so accepting it gives no lines at all rather than one
    // line of empty values.
    if (tabla->IsEmpty())
        return {};
    return {LineaFila(tabla, Campos, NumeroCampos)};
}

} // namespace

QString DeclaracionListaTemporal(const QString& DefinicionCampos, int NumeroCampos)
{
    const QList<TDefinicionCampo> campos = LeerDefiniciones(DefinicionCampos);
    QString declaracion = kCabeceraTemporal;
    // Numbering starts at 2, after the line number. "Codigo,ftString,10;Precio,ftFloat" with 2
    // fields gives "/C/2/Codigo/ftString/10/" and "/C/3/Precio/ftFloat/0/".
    for (int j = 0; j < NumeroCampos && j < campos.size(); ++j)
        declaracion +=
            QStringLiteral("/C/%1/%2/%3/%4/\r\n")
                .arg(j + 2)
                .arg(campos.at(j).Nombre(), campos.at(j).Tipo(), TamanoCampoLista(campos.at(j)));
    return declaracion + kIndiceTemporal;
}

// Shows the data lines in an editable or query grid and returns lines in the same "|" format.
// Query mode returns the chosen rows, deletion mode the rows left or those marked, and plain
// editing all the rows. The table has to live until those rows are read, which is why it is
// dropped near the end.
QString MantenimientoLista(const QString& Parametros, const QString& Datos)
{
    const QString modo = ValorParametro(QStringLiteral("Modo"), Parametros);
    const bool consulta = modo.contains(QLatin1String("Consulta"));
    const bool eliminar = modo.contains(QLatin1String("Eliminar"));
    // The answer when nothing is confirmed or the window cannot be shown: a plain query has chosen
    // nothing and gives an empty text, while the modes that change the list give it back as it
    // came.
    const QString sinConfirmar = consulta && !eliminar ? QString() : Datos;
    bool esNumero = false;
    const int numeroCampos =
        ValorParametro(QStringLiteral("NumeroCampos"), Parametros).trimmed().toInt(&esNumero);
    // A missing or unreadable field count ends here, before any window or table is created.
    if (!esNumero)
        return sinConfirmar;
    // Formato is static and outlives the window. The strict reading sets the missing numbers to 0,
    // so a place left by an earlier list does not carry over.
    TfGENEMLIS::Formato.Leer(ValorParametro(QStringLiteral("Formato"), Parametros), true);

    const QList<TDefinicionCampo> campos =
        LeerDefiniciones(ValorParametro(QStringLiteral("DefinicionCampos"), Parametros));
    TfGENEMLIS ventana;
    ventana.SetCaption(ValorParametro(QStringLiteral("Titulo"), Parametros));
    ConfigurarBotonesLista(ventana, consulta, modo.contains(QLatin1String("Sin Seleccion")));

    TTablaTemporalLista temporal;
    if (!temporal.Crear(ventana, DeclaracionListaTemporal(
                                     ValorParametro(QStringLiteral("DefinicionCampos"), Parametros),
                                     numeroCampos)))
        return sinConfirmar;

    CargarDatosLista(ventana.Temporal, campos, numeroCampos, Datos);
    AplicarDefiniciones(ventana, campos, numeroCampos);
    ventana.CamposTotalizadores = ValorParametro(QStringLiteral("CamposTotalizadores"), Parametros);
    AplicarOpcionesLista(ventana, ValorParametro(QStringLiteral("Opciones"), Parametros));
    // Deletion mode needs a writable grid even though it counts as a query.
    ventana.DBGrid1->SetReadOnly(consulta && !eliminar);
    TEventosAplicacion* eventos = fGENEINIC ? fGENEINIC->EventosAplicacion : nullptr;
    // The on-screen keypad has to be requested in the options, and it needs the main form's event
    // object.
    const bool teclado = eventos && ValorParametro(QStringLiteral("Opciones"), Parametros)
                                        .contains(QLatin1String("ActivarKeyPadEnPantalla"));
    if (teclado)
        eventos->ActivarKeyPad(&ventana, {});
    const int modal = ventana.ShowModal();
    // Only taken down when the event object reports it as showing.
    if (teclado && eventos->TecladoEnPantalla == QLatin1String("SI"))
        eventos->DesactivarKeyPad();

    QStringList lineas;
    QString resultado;
    if (modal == mrOk) {
        // Read while the window and its table are still open; after Eliminar there would be no
        // rows left to read.
        lineas = consulta ? FilasElegidas(ventana, eliminar, campos, numeroCampos)
                          : TodasLasFilas(ventana.Temporal, campos, numeroCampos);
        resultado = TextoLineas(lineas);
    } else {
        resultado = sinConfirmar;
        QString respuesta;
        // Only plain editing asks this after a cancel. "SI" returns an empty list, and any other
        // reply returns the data as received.
        if (!consulta &&
            MensajeConfirmacion(QStringLiteral("¿Desea dejar en blanco la lista de "
                                               "datos?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("SI"))
            resultado.clear();
    }
    temporal.Eliminar();
    // TextoLineas ends the last line with CR LF, which callers do not get.
    return QuitarCRLFFinal(resultado);
}

// Edits a single record as a grid of names and values. Line i of Datos is the value of definition
// i, and missing lines count as empty. Accepting returns one Name=Value line per grid row,
// cancelling an empty text.
QString MantenimientoRegistro(const QString& Parametros, const QString& Datos)
{
    const QList<TDefinicionCampo> campos =
        LeerDefiniciones(ValorParametro(QStringLiteral("DefinicionCampos"), Parametros));
    const QStringList valores = LineasTexto(Datos);
    TfGENEVLIS visor(QStringLiteral("VisorAgregarDatos"));
    visor.SetCaption(ValorParametro(QStringLiteral("Titulo"), Parametros));
    visor.Opciones = ValorParametro(QStringLiteral("Opciones"), Parametros);
    // One row more than the fields, because row 0 holds the titles; field i is therefore in row i
    // + 1.
    visor.StringGrid->SetRowCount(campos.size() + 1);
    visor.StringGrid->SetCells(0, 0, QStringLiteral("Campo"));
    visor.StringGrid->SetCells(1, 0, QStringLiteral("Valor"));
    for (int i = 0; i < campos.size(); ++i) {
        const TDefinicionCampo& d = campos.at(i);
        const QString valor = i < valores.size() ? valores.at(i) : QString();
        // A cell shows one line, so breaks become blanks. For memo fields the text with its breaks
        // goes to ListaCamposMemo.
        QString celda = SinSaltos(valor);
        if (d.Tipo() == QLatin1String("ftDateTime") && ContieneHora(d.Nombre()))
            celda = TextoHora(valor);
        if (d.Tipo() == QLatin1String("ftMemo"))
            visor.ListaCamposMemo += LineaMemo(d.Nombre(), valor);
        visor.StringGrid->SetCells(0, i + 1, d.Nombre());
        visor.StringGrid->SetCells(1, i + 1, celda);
        QString conexion;
        // With part 5 the entry is "?Field>Field>part5>part4"; otherwise it is
        // "part4>Field>>part6". "Cliente,ftString,10,,CLIENTES,,Zona" thus gives
        // "CLIENTES>Cliente>>Zona".
        if (!d.Parte(5).isEmpty())
            conexion = QStringLiteral("?") + d.Nombre() + QLatin1Char('>') + d.Nombre() +
                       QLatin1Char('>') + d.Parte(5) + QLatin1Char('>') + d.Parte(4);
        else if (!d.Parte(4).isEmpty())
            conexion =
                d.Parte(4) + QLatin1Char('>') + d.Nombre() + QLatin1String(">>") + d.Parte(6);
        // Added even when empty, which keeps entry i with field i.
        visor.ListaTablasConexion << conexion;
    }
    if (visor.ShowModal() != mrOk)
        return {};
    QString resultado;
    // Starts at 1 to pass over the title row.
    for (int fila = 1; fila < visor.StringGrid->RowCount(); ++fila)
        resultado += visor.StringGrid->Cells(0, fila) + QLatin1Char('=') +
                     visor.StringGrid->Cells(1, fila) + QLatin1String("\r\n");
    return resultado;
}

// Offers the data lines as options and returns the selected ones joined by CR LF. An asterisk in a
// line marks it as selected from the start.
QString SeleccionOpciones(const QString& Parametros, const QString& Datos)
{
    const QString formato = ValorParametro(QStringLiteral("Formato"), Parametros);
    // Without "Formato" the static place of the last use stays, and the lenient reading also keeps
    // single values that are missing.
    if (!formato.isEmpty())
        TfGENESELE::Formato.Leer(formato, false);
    const QString opciones = ValorParametro(QStringLiteral("Opciones"), Parametros);
    TfGENESELE ventana;
    ventana.SetCaption(ValorParametro(QStringLiteral("Titulo"), Parametros));
    const QString descripcion = ValorParametro(QStringLiteral("Descripcion"), Parametros);
    ventana.Descripcion->SetCaption(descripcion);
    ventana.Descripcion->setVisible(!descripcion.isEmpty());
    // Comes before the marked lines are selected, since a list in single selection keeps just one
    // of them.
    ventana.SetMultiSelect(
        ValorParametro(QStringLiteral("Modo"), Parametros).contains(QLatin1String("Multiple")));
    if (opciones.contains(QLatin1String("MenuOFF")))
        ventana.QuitarMenu();
    QFont fuente = ventana.ListBox1->font();
    fuente.setBold(
        !ValorParametro(QStringLiteral("Font"), Parametros).contains(QLatin1String("Normal")));
    ventana.ListBox1->setFont(fuente);

    QStringList lineas = LineasTexto(Datos);
    // Sorting sees the lines with their asterisks still in place, so "*Rojo" is ordered by the
    // asterisk and not by the "R".
    if (opciones.contains(QLatin1String("Ordenada")))
        lineas.sort();
    for (const QString& linea : lineas) {
        const int asterisco = linea.indexOf(QLatin1Char('*'));
        // Only the first asterisk is removed: "Rojo*" is shown as "Rojo", and "A**" as "A*".
        auto* item = new QListWidgetItem(
            asterisco < 0 ? linea : QString(linea).remove(asterisco, 1), ventana.ListBox1);
        if (asterisco >= 0) {
            item->setSelected(true);
            // The Select flag makes the item current without clearing the others, so several
            // marked lines stay selected.
            ventana.ListBox1->setCurrentItem(item, QItemSelectionModel::Select);
        }
    }
    if (ventana.ShowModal() == mrOk)
        return UnirLineas(ventana.Seleccionadas());
    // Accepting with nothing selected also gives an empty text; "AccionCancelarON" lets the caller
    // tell a cancel from that.
    return opciones.contains(QLatin1String("AccionCancelarON")) ? QStringLiteral("Cancelar")
                                                                : QString();
}

// Asks for a from and a to value per field, using the list window with one row per definition. A
// data line is "from|to|limit|limit". The limits are not shown as columns: they wait in
// ListaValoresLimite and are put back into the answer.
QString SeleccionDesdeHasta(const QString& Parametros, const QString& Datos)
{
    const QList<TDefinicionCampo> campos =
        LeerDefiniciones(ValorParametro(QStringLiteral("DefinicionCampos"), Parametros));
    const QStringList lineas = LineasTexto(Datos);
    // The list window shares one static place with MantenimientoLista; clearing it keeps the size
    // of an earlier list away from this dialog.
    TfGENEMLIS::Formato.Limpiar();
    TfGENEMLIS ventana;
    ventana.TipoInterfaz = QStringLiteral("SeleccionDesdeHasta");
    ventana.SetCaption(ValorParametro(QStringLiteral("Titulo"), Parametros));
    // Rows are matched to definitions and limits by position, which an inserted row would upset.
    ventana.PermitirInsercion = false;
    TTablaTemporalLista temporal;
    const QString declaracion = kCabeceraTemporal +
                                QStringLiteral("/C/2/Campo/ftString/100/\r\n"
                                               "/C/3/ValorDesde/ftString/100/\r\n"
                                               "/C/4/ValorHasta/ftString/100/\r\n") +
                                kIndiceTemporal;
    if (!temporal.Crear(ventana, declaracion))
        return UnirLineas(lineas);

    TXOQTable* tabla = ventana.Temporal;
    QStringList definiciones;
    for (int i = 0; i < campos.size(); ++i) {
        const QStringList valores = (i < lineas.size() ? lineas.at(i) : QString()).split('|');
        // Parts a short line lacks read as empty, so "5" means from 5 with no upper value and no
        // limits.
        auto valor = [&valores](int k) { return k < valores.size() ? valores.at(k) : QString(); };
        tabla->Append();
        tabla->FieldByName(QStringLiteral("GENEMLISLinea"))->SetAsInteger(i + 1);
        // The Campo column holds a shortened name for reading only. The full definition goes to
        // the window separately, in ListaCampos.
        AsignarTexto(tabla->FieldByName(QStringLiteral("Campo")),
                     AbreviarTexto(campos.at(i).Nombre(), 3));
        AsignarTexto(tabla->FieldByName(QStringLiteral("ValorDesde")), valor(0));
        AsignarTexto(tabla->FieldByName(QStringLiteral("ValorHasta")), valor(1));
        tabla->Post();
        definiciones << campos.at(i).Partes.join(QLatin1Char(','));
        ventana.ListaValoresLimite << valor(2) + QLatin1Char('|') + valor(3);
        const QString busqueda = campos.at(i).Parte(4);
        // A look-up that names its target is used as it is; otherwise the field is added, so
        // "CLIENTES" on the field Cliente becomes "CLIENTES>Cliente". An empty one is still
        // appended to keep the positions.
        ventana.ListaTablasConexion << (busqueda.contains(QLatin1Char('>')) || busqueda.isEmpty()
                                            ? busqueda
                                            : busqueda + QLatin1Char('>') + campos.at(i).Nombre());
    }
    ventana.ListaCampos = definiciones.join(QLatin1Char(';'));
    tabla->First();
    TXOQDBGrid* grid = ventana.DBGrid1;
    const char* nombres[] = {"Campo", "ValorDesde", "ValorHasta"};
    for (const char* nombre : nombres) {
        TColumn* columna = grid->Columns.Add();
        columna->FieldName = QString::fromLatin1(nombre);
        columna->Title.Caption = columna->FieldName;
        columna->Width = grid->fontMetrics().averageCharWidth() * 20;
        columna->ReadOnly = columna->FieldName == QLatin1String("Campo");
    }
    grid->LayoutChanged();

    const int resultadoModal = ventana.ShowModal();
    QStringList resultado;
    if (resultadoModal == mrOk) {
        tabla->First();
        // The counter moves with the cursor to find each row's limits. "1|9|0|99" accepted without
        // changes comes back as "1|9|0|99", and value(i) gives an empty text past the end.
        for (int i = 0; !tabla->Eof(); ++i, tabla->Next()) {
            resultado << tabla->FieldByName(QStringLiteral("ValorDesde"))->AsString() + '|' +
                             tabla->FieldByName(QStringLiteral("ValorHasta"))->AsString() + '|' +
                             ventana.ListaValoresLimite.value(i);
        }
    } else if (resultadoModal == mrCancel) {
        // A cancel puts "Cancelar" as the first line and the received lines after it. Other ways
        // of closing return the received lines alone.
        resultado << QStringLiteral("Cancelar") << lineas;
    } else {
        resultado = lineas;
    }
    temporal.Eliminar();
    return UnirLineas(resultado);
}

// Edits a free text in a memo window; anything but mrOk returns the text exactly as it was passed.
QString EditarTexto(const QString& Parametros, const QString& Texto)
{
    const QString formato = ValorParametro(QStringLiteral("Formato"), Parametros);
    if (!formato.isEmpty())
        TfGENETEXT::Formato.Leer(formato, false);
    TfGENETEXT ventana;
    ventana.SetCaption(ValorParametro(QStringLiteral("Titulo"), Parametros));
    ventana.Memo1->SetText(Texto);
    if (ventana.ShowModal() != mrOk)
        return Texto;
    // Turns the memo's line breaks into the CR LF of the program's texts; this counts on the memo
    // separating its lines with a bare LF.
    return ventana.Memo1->Text().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Works on the window that Instancia provides, so the starting value has to be set at each call.
// The modal result is not looked at: the answer is what Resultado holds when the window closes.
double Calculadora(double ValorPorDefecto)
{
    TfGENECALC* ventana = TfGENECALC::Instancia();
    ventana->SetValorInicial(ValorPorDefecto);
    ventana->ShowModal();
    return ventana->Resultado;
}

void VisualizarCamposRegistro(TXOQTable* Tabla)
{
    if (!Tabla)
        return;
    try {
        // A failed refresh is ignored, and the viewer then shows the record as the table holds it.
        Tabla->Refresh();
    } catch (const std::exception&) {
    }
    TfGENEVLIS visor(QStringLiteral("VisorCampos"));
    visor.StringGrid->SetRowCount(Tabla->FieldCount() + 1);
    visor.StringGrid->SetCells(0, 0, QStringLiteral("Campo"));
    visor.StringGrid->SetCells(1, 0, QStringLiteral("Valor"));
    // The dataset reads text columns as plain strings: the catalogue tells memo fields apart.
    QStringList nombres;
    for (int i = 0; i < Tabla->FieldCount(); ++i)
        nombres << Tabla->Fields(i)->FieldName();
    const QStringList tipos = Tabla->TiposColumnas(nombres);
    for (int i = 0; i < Tabla->FieldCount(); ++i) {
        const TField* campo = Tabla->Fields(i);
        const QString nombre = campo->FieldName();
        // Fields hidden from the current user get neither a cell nor a memo entry.
        if (EsCampoNoVisibleUsuarioActual(nombre))
            continue;
        // Either source is enough: the field's own type, or a catalogue type beginning with "text"
        // or "ntext" in any case.
        const bool memo = EsMemo(campo->DataType()) ||
                          tipos.value(i).startsWith(QLatin1String("text"), Qt::CaseInsensitive) ||
                          tipos.value(i).startsWith(QLatin1String("ntext"), Qt::CaseInsensitive);
        // The cell gets the value on one line; the memo entry below is built from the field again,
        // because the breaks are already gone from this copy.
        QString valor = SinSaltos(campo->AsString());
        if (campo->DataType() == ftDateTime && ContieneHora(nombre))
            valor = campo->AsDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        if (memo)
            visor.ListaCamposMemo += LineaMemo(nombre, campo->AsString());
        visor.StringGrid->SetCells(0, i + 1, nombre);
        visor.StringGrid->SetCells(1, i + 1, valor);
    }
    visor.ShowModal();
}

namespace
{

// Datasets of data modules keep no history and have no user fields of their own here.
bool PerteneceAModuloDatos(const QObject* DataSet)
{
    // Starts at the dataset itself and climbs through its parents; a null dataset ends the loop at
    // once and gives false.
    for (const QObject* o = DataSet; o; o = o->parent()) {
        if (qobject_cast<const TModuloDatos*>(o))
            return true;
    }
    return false;
}

// The logical table a dataset shows: a keyed table's own, otherwise the main table of its SQL.
QString TablaLogicaDe(TDataSet* DataSet)
{
    if (auto* ds = qobject_cast<TXOQTableDataSet*>(DataSet))
        return NombreTablaOriginal(ds->Tabla()->TableName());
    // A query's explicit TableName is preferred to the table found in its statement. Other kinds
    // of dataset give an empty name.
    if (auto* consulta = qobject_cast<TADOQuery*>(DataSet)) {
        if (!consulta->TableName.isEmpty())
            return NombreTablaOriginal(consulta->TableName);
        return NombreTablaOriginal(TablaSentenciaSQL(consulta->SQL().Text()));
    }
    return {};
}

} // namespace

// Lists the recorded accesses to the current record in a query window. It does nothing without a
// dataset or data module, for datasets that belong to a data module, or when access recording is
// not set to "SI".
void VisualizarHistorialRegistroAccesos(TDataSet* Tabla)
{
    if (!Tabla || !ModuloDatos || PerteneceAModuloDatos(Tabla) ||
        ConfiguracionInicio().RegistroAccesosActivado != QLatin1String("SI"))
        return;
    const QString tabla = TablaLogicaDe(Tabla);
    const QString k1 = ModuloDatos->PosicionActual(Tabla).replace(QLatin1Char(';'), '|');
    // The key without its last character, so entries stored in either form are found. The qMin is
    // needed because chopped must not take off more than the text holds, as with an empty key.
    const QString k2 = k1.chopped(qMin<qsizetype>(1, k1.size()));
    TXOQQuery consulta;
    // Table name and keys come from the records themselves: quoted as literals.
    consulta.SQL().SetText(
        QStringLiteral("SELECT dbo.fnTelvan_GetToken(0, CodigoUsuario, '|') AS CodigoUsuario, "
                       "Fecha, Accion, Datos FROM REGACCES   WHERE NombreTabla = ") +
        EntreComillas(tabla) + QStringLiteral("    AND ((ClaveTabla = ") + EntreComillas(k1) +
        QStringLiteral(") ") + QStringLiteral("     OR (ClaveTabla = ") + EntreComillas(k2) +
        QStringLiteral(")) ") + QStringLiteral("  ORDER BY Fecha DESC"));
    if (!ModuloDatos->EjecutarQuery(&consulta, QStringLiteral("Open")))
        return;
    QString datos;
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        QString detalle = consulta.FieldByName(QStringLiteral("Datos"))->AsString();
        // Line breaks go first because each would start a new row in the list. Bars would split
        // the value, so they become kSaltoMemo, which CargarDatosLista turns into line breaks:
        // "A|B" is shown on two lines.
        detalle.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('|'), kSaltoMemo);
        datos += consulta.FieldByName(QStringLiteral("CodigoUsuario"))->AsString() + '|' +
                 consulta.FieldByName(QStringLiteral("Fecha"))->AsString() + '|' +
                 consulta.FieldByName(QStringLiteral("Accion"))->AsString() + '|' + detalle +
                 QLatin1String("\r\n");
    }
    consulta.Close();
    // "Modo" is given twice and ValorParametro takes the first, so the window opens as a query
    // without selection. The four definitions match the four values of each line, and the answer
    // is not used.
    MantenimientoLista(QStringLiteral("Titulo=Historial de Accesos al Registro: ") + tabla +
                           QStringLiteral(" - ") + k1 +
                           QStringLiteral("\r\nFormato=0,0,430,0;\r\nNumeroCampos=4\r\n"
                                          "Modo=Consulta,Sin Seleccion\r\n"
                                          "DefinicionCampos=CodigoUsuario,ftString,20;"
                                          "Fecha,ftString,20;Accion,ftString,20;"
                                          "Datos,ftMemo,10\r\nModo=Consulta\r\n"),
                       datos);
}

namespace
{

// Windows whose line tables carry no user fields of their own.
bool SinCamposUsuario(const QObject* DataSet, const QString& Tabla)
{
    QString ventana;
    // Climbs to the nearest form that has an object name; a form without one is passed over.
    for (const QObject* o = DataSet; o && ventana.isEmpty(); o = o->parent()) {
        if (qobject_cast<const TForm*>(o))
            ventana = o->objectName();
    }
    const QString real = NombreTablaReal(Tabla);
    // Both sides go through NombreTablaReal, so the comparison holds whichever form of the name
    // the dataset uses.
    return (ventana == QLatin1String("fCCOMRECE") && real == NombreTablaReal("LPEDIDOC")) ||
           (ventana == QLatin1String("fFACTALBA") && real == NombreTablaReal("LPEDIDO"));
}

QString BaseDatosDe(TDataSet* DataSet)
{
    if (auto* ds = qobject_cast<TXOQTableDataSet*>(DataSet))
        return ds->Tabla()->DatabaseName();
    if (auto* consulta = qobject_cast<TXOQQuery*>(DataSet))
        return consulta->DatabaseName();
    return {};
}

int CamposIndiceDe(TDataSet* DataSet, const QString& Tabla)
{
    if (auto* ds = qobject_cast<TXOQTableDataSet*>(DataSet))
        return ds->Tabla()->IndexFieldCount();
    // Used for datasets with no keyed table of their own; the caller has already checked that
    // ModuloDatos exists.
    return ModuloDatos->NumeroCamposIndice(Tabla);
}

struct TCampoUsuarioFila {
    QString Nombre;
    QString Tipo;
};

// The user fields of a table that the user may see, in CAMPOUSR order.
QList<TCampoUsuarioFila> CamposUsuarioDe(const QString& Tabla)
{
    QList<TCampoUsuarioFila> campos;
    TXOQTable camposUsr;
    camposUsr.SetTableName(QStringLiteral("dbo.CAMPOUSR"));
    // A catalogue table that cannot be opened gives no fields, and the caller then shows no
    // window.
    if (!fGENEINIC->AperturaTablaOK(&camposUsr))
        return campos;
    const QString real = NombreTablaReal(Tabla);
    for (camposUsr.First(); !camposUsr.Eof(); camposUsr.Next()) {
        const QString nombre = camposUsr.FieldByName(QStringLiteral("NombreCampo"))->AsString();
        // The table is compared by its real name on both sides, and fields hidden from the current
        // user are left out.
        if (NombreTablaReal(camposUsr.FieldByName(QStringLiteral("NombreTabla"))->AsString()) !=
                real ||
            EsCampoNoVisibleUsuarioActual(nombre))
            continue;
        campos.append({nombre, camposUsr.FieldByName(QStringLiteral("TipoCampo"))->AsString()});
    }
    return campos;
}

void GrabarCamposUsuario(TXOQTable& Segunda, const TStringGrid& Grid)
{
    try {
        Segunda.Edit();
        // Row 0 holds the titles; from row 1 on, column 0 names the field and column 1 has its
        // value.
        for (int fila = 1; fila < Grid.RowCount(); ++fila) {
            const QString nombre = Grid.Cells(0, fila);
            QString valor = Grid.Cells(1, fila);
            TField* campo = Segunda.FindField(nombre);
            // Dots are taken out of the values for numeric fields: "1.234,5" reaches the field as
            // "1234,5". Other types keep theirs.
            if (campo && (campo->DataType() == ftFloat || campo->DataType() == ftBCD ||
                          campo->DataType() == ftFMTBcd || campo->DataType() == ftCurrency))
                valor.remove(QLatin1Char('.'));
            // A refused value brings a warning and the loop goes on, so the remaining fields are
            // still posted.
            if (!AsignarTexto(campo, valor))
                MensajeAviso(QStringLiteral("¡El valor ") + AbreviarTexto(nombre, 3) +
                             QStringLiteral(" = ") + valor + QStringLiteral(" es incorrecto!"));
        }
        Segunda.Post();
    } catch (const std::exception&) {
        // Cancel may fail as well, for instance when Edit itself was the call that raised. Its own
        // try lets the warning below appear in that case too.
        try {
            Segunda.Cancel();
        } catch (const std::exception&) {
        }
        MensajeAviso(QStringLiteral("¡Imposible modificar el registro. Es posible que esté siendo "
                                    "modificado por otro usuario.!"));
    }
}

} // namespace

// Shows the user fields of the current record and saves them if accepted. It opens a second table
// on the same data and finds the record there by key, so the editing does not touch the state or
// cursor of the dataset received.
void VisualizarCamposUsuarioRegistro(TDataSet* Tabla)
{
    if (!Tabla || !ModuloDatos || !fGENEINIC || PerteneceAModuloDatos(Tabla))
        return;
    const QString tabla = TablaLogicaDe(Tabla);
    if (tabla.isEmpty() || SinCamposUsuario(Tabla, tabla))
        return;
    TXOQTable segunda;
    segunda.SetDatabaseName(BaseDatosDe(Tabla));
    segunda.SetTableName(NombreTablaReal(tabla));
    try {
        segunda.Open();
    } catch (const std::exception&) {
        return;
    }
    const int n = CamposIndiceDe(Tabla, tabla);
    if (n >= 1 && n <= 6) {
        QVariantList clave;
        // The key is taken from the first n fields in dataset order, so the dataset must list its
        // key fields first and in index order.
        for (int i = 0; i < n && i < Tabla->FieldCount(); ++i)
            clave << Tabla->Fields(i)->Value();
        // With no record under that key there is nothing to show or edit.
        if (!segunda.FindKey(clave))
            return;
    }
    const QList<TCampoUsuarioFila> campos = CamposUsuarioDe(tabla);
    if (campos.isEmpty())
        return;
    TfGENEVLIS visor(QStringLiteral("VisorCamposUsuario"));
    visor.StringGrid->SetRowCount(campos.size() + 1);
    visor.StringGrid->SetCells(0, 0, QStringLiteral("Campo"));
    visor.StringGrid->SetCells(1, 0, QStringLiteral("Valor"));
    for (int i = 0; i < campos.size(); ++i) {
        // A field named in the catalogue but missing from the table is shown with an empty value.
        const TField* campo = segunda.FindField(campos.at(i).Nombre);
        QString valor = campo ? campo->AsString() : QString();
        if (campo && campos.at(i).Tipo == QLatin1String("Fecha") &&
            ContieneHora(campos.at(i).Nombre))
            valor = campo->AsDateTime().time().toString(QStringLiteral("HH:mm:ss"));
        visor.StringGrid->SetCells(0, i + 1, campos.at(i).Nombre);
        visor.StringGrid->SetCells(1, i + 1, valor);
    }
    // Relies on "segunda" still being open on the record found above, which is the one that gets
    // written.
    if (visor.ShowModal() == mrOk)
        GrabarCamposUsuario(segunda, *visor.StringGrid);
}

void VisualizarResponsabilidadDocumental(TXOQTable* Tabla)
{
    if (!Tabla || !ModuloDatos ||
        ConfiguracionInicio().ResponsabilidadDocumentalActivada != QLatin1String("SI"))
        return;
    const QString logica = NombreTablaOriginal(Tabla->TableName());
    // Only tables with an entry in CONFRESP, looked up by logical name, go any further.
    if (ModuloDatos->MirarRegistroSinTabla(QStringLiteral("CONFRESP"), logica).toList().isEmpty())
        return;
    // Name and key are static and must be in place before the window is constructed: nothing hands
    // them over later, and its flag is read straight after construction.
    TfGENERESP::NombreTabla = Tabla->TableName();
    TfGENERESP::ClaveTabla =
        TModuloDatos::TextoClaveRegistro(Tabla->DataSet(), Tabla->IndexFieldCount());
    TfGENERESP ventana;
    if (ventana.MostrarResponsabilidadDocumental)
        ventana.ShowModal();
}

void TratamientoDocumentacionElectronica(const QString& NombreTabla, const QString& ClaveTabla)
{
    // The user needs access to this program by name; without it the call ends silently.
    if (!ModuloDatos || !ModuloDatos->AccesoProgramaAutorizado(
                            CodigoUsuarioActivo, QStringLiteral("Documentación Electrónica")))
        return;
    TfGENEDOCE* ventana = TfGENEDOCE::Abrir();
    if (!ventana)
        return;
    // Table and key must be set before the document list is shown, as the call that shows it takes
    // no arguments.
    ventana->NombreTabla = NombreTablaOriginal(NombreTabla);
    ventana->ClaveTabla = ClaveTabla;
    ventana->MostrarListaDocumentos();
}

// The chart window of the program (registered by the query tools), modally.
static void AbrirVentanaGrafico(const QString& Parametros, const QString& Datos)
{
    // Created by its registered name, so this code needs no header of that window. With no parent,
    // the unique_ptr is its sole owner.
    std::unique_ptr<TForm> ventana(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfGENEGRAF"), nullptr));
    if (!ventana)
        return;
    // The values travel as dynamic properties, because a TForm has no members for them, and are
    // set before the modal loop starts.
    ventana->setProperty("ParametrosGrafico", Parametros);
    ventana->setProperty("DatosGrafico", Datos);
    ventana->ShowModal();
}

void InstalarDialogosMarco(TModuloDatos& Modulo)
{
    Modulo.TratamientoDocumentacionElectronica = &TratamientoDocumentacionElectronica;
    Modulo.VentanaWebCRM = &AbrirVentanaWebCRM;
    // Checked once, at installation: the chart class has to be registered earlier or the hook is
    // not set here.
    if (TRegistroClases::Instance().TieneVentana(QStringLiteral("TfGENEGRAF")))
        Modulo.VentanaGrafico = &AbrirVentanaGrafico;
    Modulo.MantenimientoLista = &MantenimientoLista;
    Modulo.SeleccionOpciones = &SeleccionOpciones;
    Modulo.DialogoDesdeHasta = &SeleccionDesdeHasta;
    InstalarListadoProgramable(Modulo);
    // The hook has no data argument, so the record opens with empty values.
    Modulo.MantenimientoRegistro = [](const QString& Parametros) {
        return MantenimientoRegistro(Parametros, {});
    };
    // The hook passes title and text in the opposite order to VisualizarDetalle, so the swap is
    // needed.
    Modulo.VisorDetalle = [](const QString& Titulo, const QString& Texto) {
        VisualizarDetalle(Texto, Titulo);
    };
    Modulo.SeleccionarEmpresasConsolidar = [] {
        TfGENECOPI dialogo;
        return dialogo.SeleccionarEmpresasConsolidar();
    };
    VisorDetalleHTML() = [](const QString& Titulo, const QString& Texto, const QString& Opciones) {
        VisualizarDetalle(Texto, Titulo, Opciones);
    };
    InteraccionDatos().BuscarRegistro = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConFiltro(Tabla, 0, Filtro);
    };
    // The data module's hooks are already set at this point; those that follow need the main form.
    if (!fGENEINIC)
        return;
    fGENEINIC->VisualizarCamposUsuarioRegistro = &VisualizarCamposUsuarioRegistro;
    fGENEINIC->VisualizarResponsabilidadDocumental = &VisualizarResponsabilidadDocumental;
    // Valor goes in as the calculator's starting number and comes out as its result. The answer is
    // true however the window was closed.
    if (fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Servicios.Calculadora = [](double& Valor) {
            Valor = Calculadora(Valor);
            return true;
        };
    if (TEventosAplicacion* eventos = fGENEINIC->EventosAplicacion) {
        // The keypad belongs to the window it types into, so that a modal window does not
        // shut it out.
        eventos->CrearKeyPad = [](QWidget* ParentForm) -> QWidget* {
            return new TfGENEKPAD(ParentForm, ParentForm);
        };
        // These two are static and may be called long after the installation, so the main form and
        // its event object are checked again at each call.
        TDialogMessageSink::ActivarKeyPad = [](QWidget* Dialogo, const QString& Opciones) {
            if (fGENEINIC && fGENEINIC->EventosAplicacion)
                fGENEINIC->EventosAplicacion->ActivarKeyPad(Dialogo, Opciones);
        };
        TDialogMessageSink::DesactivarKeyPad = [] {
            if (fGENEINIC && fGENEINIC->EventosAplicacion)
                fGENEINIC->EventosAplicacion->DesactivarKeyPad();
        };
    }
}
