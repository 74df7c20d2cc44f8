/*
 * Copies the records of a table, optionally a header with its line tables, from the active company
 * to other companies chosen by the user. Copiar asks for confirmation and shows the dialog,
 * CopiarAEmpresas goes through the chosen companies and builds the report, and CopiarAEmpresa does
 * the work for one of them. The standard copy runs in a transaction per company, so one failure
 * does not undo the companies already done. The same dialog, with its copy panels hidden, also
 * picks the companies to consolidate. Rows of the list are tied to company codes by their position
 * in m_empresas.
 */
#include "core/dialogs/TfGENECOPI.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/BotonesDialogo.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace
{

const QString kTodas = QStringLiteral("Todas");

// Without the data module the text comes back as it is, with placeholders such as $Empresa
// unfilled.
QString Traducir(const QString& Texto, const QString& Valores = {})
{
    return ModuloDatos ? ModuloDatos->GetMsgIdioma(Texto, Valores) : Texto;
}

QString NombreBaseDatosEmpresa(int Empresa)
{
    return fGENEINIC ? fGENEINIC->DatabaseNameEmpresa(Empresa)
                     : TSesionDatos::DatabaseNameEmpresa(Empresa);
}

} // namespace

TfGENECOPI::TfGENECOPI(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENECOPI"));
    setWindowFlag(Qt::Dialog);
    PanelEmpresaOrigen = new QWidget(this);
    PanelEmpresaOrigen->setObjectName(QStringLiteral("PanelEmpresaOrigen"));
    auto* origen = new QHBoxLayout(PanelEmpresaOrigen);
    origen->addWidget(new QLabel(QStringLiteral("Empresa Origen:"), PanelEmpresaOrigen));
    EditEmpresaOrigen = new QLabel(PanelEmpresaOrigen);
    EditEmpresaOrigen->setObjectName(QStringLiteral("EditEmpresaOrigen"));
    origen->addWidget(EditEmpresaOrigen, 1);
    LabelLista = new QLabel(this);
    LabelLista->setObjectName(QStringLiteral("LabelLista"));
    ListaEmpresas = new QListWidget(this);
    ListaEmpresas->setObjectName(QStringLiteral("ListaEmpresas"));
    // Each click toggles its own row, so several companies can be picked without modifier keys.
    ListaEmpresas->setSelectionMode(QAbstractItemView::MultiSelection);

    PanelMetodo = new QWidget(this);
    PanelMetodo->setObjectName(QStringLiteral("PanelMetodo"));
    auto* metodo = new QVBoxLayout(PanelMetodo);
    auto* botones = new QHBoxLayout;
    botones->addWidget(new QLabel(QStringLiteral("Método"), PanelMetodo));
    // Takes the member pointer by reference so that one helper can create and store each button.
    // All share PanelMetodo as parent, which makes them mutually exclusive.
    const auto radio = [&](QRadioButton*& b, const char* nombre, const char* texto) {
        b = new QRadioButton(QString::fromUtf8(texto), PanelMetodo);
        b->setObjectName(QString::fromLatin1(nombre));
        botones->addWidget(b);
    };
    radio(AgregarYSustituir, "AgregarYSustituir", "Agregar y Sustituir");
    radio(Agregar, "Agregar", "Agregar");
    radio(Sustituir, "Sustituir", "Sustituir");
    AgregarYSustituir->setChecked(true);
    metodo->addLayout(botones);
    MantenerConsistencia =
        new QCheckBox(QStringLiteral("Consistencia entre cabeceras y líneas"), PanelMetodo);
    MantenerConsistencia->setObjectName(QStringLiteral("MantenerConsistencia"));
    metodo->addWidget(MantenerConsistencia);
    PanelMetodo->setFixedHeight(ScaleValue(70));
    // The full height is kept because Copiar shrinks the panel when there are no line tables and
    // needs this value to restore it.
    AlturaPanelMetodo = PanelMetodo->height();

    const TBotonesAceptarCancelar pb = CrearBotonesAceptarCancelar(this);
    pbConforme = pb.Aceptar;
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbConforme->setText(QStringLiteral("&Conforme"));
    pbConforme->setToolTip(QStringLiteral("Iniciar el proceso"));
    pbCancelar = pb.Cancelar;

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PanelEmpresaOrigen);
    principal->addWidget(LabelLista);
    principal->addWidget(ListaEmpresas, 1);
    principal->addWidget(PanelMetodo);
    principal->addLayout(FilaBotones({pbConforme, pbCancelar}));
    resize(ScaleValue(358), ScaleValue(237));
    ConfigurarDialogo(this);
    DoCreate();
}

// Gives the companies that are both in the user's profile list and in EMPRESA, ordered by code. A
// missing module, session or general database, or a failed query, gives an empty list, which
// leaves no company permitted.
QList<QPair<int, QString>> TfGENECOPI::EmpresasDelUsuario()
{
    QList<QPair<int, QString>> empresas;
    TSesionDatos* sesion = SesionDatos();
    if (!ModuloDatos || !sesion || !sesion->DatabaseGeneral)
        return empresas;
    // Only the codes of the profile's list, read as numbers, are ever compared.
    QList<int> permitidas;
    const QString lista =
        ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("Empresas"));
    for (const QString& linea :
         lista.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        // Lines that are not whole numbers are dropped: "1", "3" and "abc" on separate lines
        // permit 1 and 3.
        bool ok = false;
        const int codigo = linea.trimmed().toInt(&ok);
        if (ok)
            permitidas << codigo;
    }
    const TSqlResult r = sesion->DatabaseGeneral->Conexion().Execute(
        QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA ORDER BY Codigo"));
    if (!r.ok)
        return empresas;
    for (const auto& fila : r.rows)
        if (permitidas.contains(fila.value(0).toInt()))
            empresas.append({fila.value(0).toInt(), fila.value(1).toString().trimmed()});
    return empresas;
}

// Rebuilds m_empresas and the visible list together; company i of m_empresas is row i + 1, since
// row 0 is "Todas". Elegidas depends on this offset, so the list must not be sorted or extended
// separately.
void TfGENECOPI::LlenarLista(bool ActivaIncluida)
{
    m_empresas.clear();
    for (const auto& e : EmpresasDelUsuario())
        if (ActivaIncluida || e.first != CodigoEmpresaActiva)
            m_empresas << e;
    ListaEmpresas->clear();
    ListaEmpresas->addItem(kTodas);
    for (const auto& e : std::as_const(m_empresas))
        ListaEmpresas->addItem(e.second);
    ListaEmpresas->setFocus();
}

// Row 0 selected means every listed company, whatever else is selected. With m_empresas holding 2
// and 5, selecting row 2 reads m_empresas[1] and returns 5. Nothing selected gives an empty list,
// which CopiarAEmpresas answers with false.
QList<int> TfGENECOPI::Elegidas() const
{
    QList<int> codigos;
    const bool todas = ListaEmpresas->count() > 0 && ListaEmpresas->item(0)->isSelected();
    for (int i = 1; i < ListaEmpresas->count() && i - 1 < m_empresas.size(); ++i)
        if (todas || ListaEmpresas->item(i)->isSelected())
            codigos << m_empresas[i - 1].first;
    return codigos;
}

// These strings are keys that CopiarAEmpresa compares and passes on to the copy routines, so they
// must stay untranslated and unchanged.
QString TfGENECOPI::MetodoElegido() const
{
    if (Agregar->isChecked())
        return QStringLiteral("Agregar");
    if (Sustituir->isChecked())
        return QStringLiteral("Sustituir");
    return QStringLiteral("Agregar/Sustituir");
}

bool TfGENECOPI::CopiarRegistrosAOtrasEmpresas(TXOQTable* Tabla, const QString& Opciones)
{
    return Copiar(Tabla, {}, Opciones);
}

// Passes no options, so this variant goes through both confirmations.
bool TfGENECOPI::CopiarRegistrosAOtrasEmpresasCabLin(TXOQTable* Cabecera,
                                                     const QList<TXOQTable*>& Lineas)
{
    return Copiar(Cabecera, Lineas, {});
}

bool TfGENECOPI::Copiar(TXOQTable* Cabecera, const QList<TXOQTable*>& Lineas,
                        const QString& Opciones)
{
    if (!Cabecera || !ModuloDatos)
        return false;
    // "SinPreguntar" skips the two confirmations; the dialog for choosing companies and method
    // still appears.
    if (!Opciones.contains(QLatin1String("SinPreguntar"))) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral(
                                    "¡Esta opción copiará todos los registros activos de la "
                                    "tabla!. Puede utilizar previamente opciones de filtrado para "
                                    "limitar los registros a copiar. ¿Desea continuar?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return false;
        if (MensajeConfirmacion(QStringLiteral("¿Está Vd. realmente seguro de querer copiar "
                                               "todos los registros activos de la tabla?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return false;
    }
    LabelLista->setText(QStringLiteral(" ") + Traducir(QStringLiteral("Copiar Datos a las Empresas...")));
    // SeleccionarEmpresasConsolidar hides both panels on this same form, so they have to be shown
    // again here.
    PanelEmpresaOrigen->show();
    PanelMetodo->show();
    // The active company is left out because it is the source of the copy.
    LlenarLista(false);
    // Stays empty when the active company is not among the user's permitted ones.
    QString activa;
    for (const auto& e : EmpresasDelUsuario())
        if (e.first == CodigoEmpresaActiva)
            activa = e.second;
    EditEmpresaOrigen->setText(activa);
    SetCaption(Traducir(QStringLiteral("Copiar datos desde la empresa")) + " " + activa);
    // Reset on every opening, so a tick from an earlier copy cannot carry over to a copy without
    // lines, where the box is hidden.
    MantenerConsistencia->setChecked(false);
    MantenerConsistencia->setVisible(!Lineas.isEmpty());
    PanelMetodo->setFixedHeight(Lineas.isEmpty() ? AlturaPanelMetodo - ScaleValue(30)
                                                 : AlturaPanelMetodo);
    if (ShowModal() != mrOk)
        return false;
    return CopiarAEmpresas(Cabecera, Lineas, Elegidas(), MetodoElegido(),
                           MantenerConsistencia->isChecked());
}

// Returns true when every requested company was copied; one refused or failed company makes it
// false, though the others are still processed. Informe keeps one line per company after the
// message closes. An empty list of companies returns false with no message and an empty report.
bool TfGENECOPI::CopiarAEmpresas(TXOQTable* Cabecera, const QList<TXOQTable*>& Lineas,
                                 const QList<int>& Empresas, const QString& Metodo,
                                 bool Consistencia)
{
    Informe.clear();
    if (!Cabecera || !ModuloDatos || Empresas.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The list is read again now: a destination taken off the user's companies since the
    // dialog showed, or never offered, is refused.
    const QList<QPair<int, QString>> permitidas = EmpresasDelUsuario();
    QStringList lineas;
    bool todo = true;
    for (int empresa : Empresas) {
        QString nombre;
        // The name doubles as the permission test: it stays empty when the code is not in the list
        // just read.
        for (const auto& e : permitidas)
            if (e.first == empresa)
                nombre = e.second;
        const QString quien = QStringLiteral("Empresa ") + QString::number(empresa) +
                              (nombre.isEmpty() ? QString() : " (" + nombre + ")") + ": ";
        if (nombre.isEmpty() || empresa == CodigoEmpresaActiva) {
            lineas << quien + Traducir(QStringLiteral("no es una de sus empresas; no se ha "
                                                      "copiado nada."));
            todo = false;
            continue;
        }
        if (CopiarAEmpresa(Cabecera, Lineas, empresa, Metodo, Consistencia)) {
            lineas << quien + Traducir(QStringLiteral("registros copiados."));
        } else {
            lineas << quien +
                          Traducir(QStringLiteral("No se han podido copiar los registros a la "
                                                  "empresa $Empresa"),
                                   QStringLiteral("Empresa=") + QString::number(empresa)) +
                          ". " + Traducir(QStringLiteral("La empresa queda como estaba."));
            todo = false;
        }
    }
    // Override cursors stack up, so this has to pair with the set call above; it comes before the
    // report so that the message shows a normal cursor.
    QApplication::restoreOverrideCursor();
    Informe = lineas.join(kCRLF);
    if (todo)
        MensajeInformacion(Informe);
    else
        MensajeAviso(Informe);
    return todo;
}

// Tells whether the table can be opened in the destination company. Without the framework form
// there is nothing to prepare and the answer is true.
bool TfGENECOPI::TablaDestinoLista(TXOQTable* Origen, int Empresa)
{
    // The framework binds the table to the company's database and creates it there when it
    // does not exist yet.
    if (!fGENEINIC)
        return true;
    TXOQTable destino(this);
    // Has to come first: the next line reads the database name from DatabaseAlt, which must
    // already point to the destination company.
    fGENEINIC->ActivarBaseDatosAltEmpresa(Empresa);
    destino.SetDatabaseName(QStringLiteral("?") + fGENEINIC->DatabaseAlt->DatabaseName());
    destino.SetTableName(Origen->TableName());
    // The opening itself is the check; the table is closed at once and no record is read here.
    const bool ok = fGENEINIC->AperturaTablaOK(&destino);
    destino.Close();
    return ok;
}

// Copies one company's data and reports failure as false, which lets the caller go on with the
// next company. The destination tables are prepared before the transaction starts, so one that
// cannot be opened, or a null line table, ends the work before any record is copied.
bool TfGENECOPI::CopiarAEmpresa(TXOQTable* Cabecera, const QList<TXOQTable*>& Lineas,
                                int Empresa, const QString& Metodo, bool Consistencia)
{
    if (!TablaDestinoLista(Cabecera, Empresa))
        return false;
    for (TXOQTable* l : Lineas)
        if (!l || !TablaDestinoLista(l, Empresa))
            return false;
    // CopiaPropia, when set, replaces the whole standard copy. It gets the company and the method
    // but not the consistency choice, and runs outside the transaction below, without
    // LimpiezaDestino.
    if (CopiaPropia) {
        try {
            return CopiaPropia(Empresa, Metodo);
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
            return false;
        }
    }
    const QString baseDatos = NombreBaseDatosEmpresa(Empresa);
    // With consistency, adding copies the lines of the new headers only: a header that is
    // already there keeps its own lines. The lines go first, while the new headers are still
    // missing in the destination.
    const bool soloNuevas = Consistencia && Metodo == QLatin1String("Agregar");
    const QString metodoLineas =
        Consistencia && Metodo != QLatin1String("Sustituir") ? (soloNuevas ? QStringLiteral("Agregar") : QStringLiteral("Agregar/Sustituir")) : Metodo;
    // A failing step inside this transaction marks the framework's transaction flag; this
    // company's transaction is over once rolled back, so the flag is given back as it was.
    const bool conErrorAntes = TransaccionConError;
    // The destructor gives the flag back on every way out: success, a false result or an
    // exception. It is declared before the try block so that it outlives the catch.
    struct TRestaurar {
        bool valor;
        ~TRestaurar() { TransaccionConError = valor; }
    } restaurar{conErrorAntes};
    try {
        // Each step reports failure by returning false from the lambda, which ends this company's
        // copy at that point.
        return EnTransaccion(SesionDatos()->Database, [&] {
            const auto copiarCabecera = [&] {
                return ModuloDatos->CopiarRegistros(Cabecera, baseDatos, Cabecera->TableName(),
                                                    Metodo);
            };
            // In the other modes the header goes before its lines.
            if (!soloNuevas && !copiarCabecera())
                return false;
            for (TXOQTable* l : Lineas) {
                // The destination database is passed just for the new-headers case, where the
                // condition has to know which headers are already there. With headers 10 and 11 in
                // the source and 10 in the destination, only the lines of 11 are to be copied.
                const QString condicion = ModuloDatos->CondicionLineasDeCabecera(
                    Cabecera, l, soloNuevas ? baseDatos : QString());
                // An empty condition counts as a failure, so the lines are not copied without one.
                if (condicion.isEmpty() ||
                    !ModuloDatos->CopiarRegistros(l, baseDatos, l->TableName(), metodoLineas,
                                                  condicion))
                    return false;
            }
            // Copying the headers earlier would make 11 look like an existing header, and its
            // lines would be left out.
            if (soloNuevas && !copiarCabecera())
                return false;
            // The optional clean-up comes last, once headers and lines are in place, and still
            // inside the transaction; its false result fails the whole company.
            return !LimpiezaDestino || LimpiezaDestino(baseDatos);
        });
    } catch (const std::exception& e) {
        // The exception stops here as a warning, so the remaining companies are still processed.
        MensajeAviso(QString::fromUtf8(e.what()));
        return false;
    }
}

// Lets the user pick companies without copying anything. Cancelling and accepting with no
// selection both return an empty list, so callers cannot tell them apart.
QList<int> TfGENECOPI::SeleccionarEmpresasConsolidar()
{
    LabelLista->setText(QStringLiteral(" ") +
                        Traducir(QStringLiteral("Consolidar Datos de las Empresas...")));
    PanelEmpresaOrigen->hide();
    PanelMetodo->hide();
    // Here the active company is offered too, since it can take part in the consolidation.
    LlenarLista(true);
    SetCaption(Traducir(QStringLiteral("Seleccionar las Empresas a Consolidar")));
    if (ShowModal() != mrOk)
        return {};
    return Elegidas();
}
