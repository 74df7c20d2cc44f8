// Grid layouts: the columns a user arranged in a list window's grid, kept per window and grid
// in FILTRO, applied when the window opens, offered for saving when it closes.

#include "core/data/module/TModuloDatos.h"

#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include <QHeaderView>

#include <memory>

namespace {

const QString kSeparador = QStringLiteral("$SEPARADOR$");

QString ClaveRejilla(const QString& NombreForm, const QObject* ElGrid)
{
    return NombreForm + QLatin1Char('.') + ElGrid->objectName();
}

// The grid's text colour as the program's colour numbers (blue in the high byte).
int ColorFuente(const QWidget* grid)
{
    const QColor c = grid->palette().color(QPalette::Text);
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

QString LineaFuente(const QWidget* grid, bool altoEnPixeles)
{
    const QFont f = grid->font();
    const int tamano = altoEnPixeles ? -QFontInfo(f).pixelSize() : QFontInfo(f).pointSize();
    QString linea = "Font=" + f.family() + "|" + QString::number(tamano) + "|" +
                    NombreColor(ColorFuente(grid));
    if (f.bold())
        linea += "|fsBold";
    if (f.italic())
        linea += "|fsItalic";
    if (f.underline())
        linea += "|fsUnderline";
    if (f.strikeOut())
        linea += "|fsStrikeout";
    return linea;
}

// The value of the "Campos" line of a layout text (after its first "="), or nothing.
bool LineaCampos(const QString& texto, QString& valor)
{
    const QStringList lineas = texto.split(QRegularExpression("\r\n|\n"));
    for (const QString& linea : lineas) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0 && linea.left(igual).trimmed().compare("Campos", Qt::CaseInsensitive) == 0) {
            valor = linea.mid(igual + 1);
            return true;
        }
    }
    return false;
}

int AnchoONumero(const QString& texto)
{
    bool ok = false;
    const int ancho = texto.trimmed().toInt(&ok);
    return ok ? ancho : 50;
}

struct TColumnaDisenada {
    QString Campo;
    QString Titulo;
    int Ancho = 64;
    bool Visible = true;
};

// Pick lists survive a re-layout by field name.
std::map<QString, QStringList> ListasDesplegables(TXOQDBGrid* grid)
{
    std::map<QString, QStringList> listas;
    for (int i = 0; i < grid->Columns.Count(); ++i) {
        TColumn* c = grid->Columns.Items(i);
        if (!c->PickList.isEmpty())
            listas[c->FieldName.toUpper()] = c->PickList;
    }
    return listas;
}

// Adds a column for a field; a field the dataset no longer has gives the rename warning and
// no column. The column is returned for the caller's finishing touches.
TColumn* AgregarColumna(TXOQDBGrid* grid, const QString& campo, const QString& titulo, int ancho,
                        const std::map<QString, QStringList>& listas)
{
    TDataSet* ds = grid->DataSet();
    if (ds && ds->Active() && !ds->FindField(campo)) {
        MensajeAviso("El nombre del campo " + campo +
                     " ha cambiado, se recomienda Restaurar la Configuración Original de la "
                     "Rejilla");
        return nullptr;
    }
    TColumn* c = grid->Columns.Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = ancho;
    if (titulo.contains(QLatin1String("...")))
        c->ButtonStyle = cbsEllipsis;
    auto lista = listas.find(campo.toUpper());
    if (lista != listas.end())
        c->PickList = lista->second;
    return c;
}

std::unique_ptr<TXOQTable> AbrirFiltro()
{
    auto tabla = std::make_unique<TXOQTable>();
    tabla->SetTableName(NombreTablaReal("FILTRO"));
    if (!AbrirEIniciarTablaOK(tabla.get()))
        return nullptr;
    return tabla;
}

bool BuscarFilaRejilla(TXOQTable& filtro, const QString& clave)
{
    return filtro.FindKey({clave, QStringLiteral("")});
}

// The scaled width of the grid's row indicator.
int AnchoIndicador(const TXOQDBGrid* grid)
{
    return (grid->Options() & dgIndicator) ? grid->verticalHeader()->width() : 0;
}

} // namespace

void TModuloDatos::AplicarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid*& ElGrid)
{
    if (!ElGrid)
        return;
    TXOQDBGrid* grid = ElGrid;
    try {
        std::unique_ptr<TXOQTable> filtro = AbrirFiltro();
        if (!filtro) {
            MensajeAviso("¡Imposible restablecer la configuración de la rejilla!");
        } else {
            grid->OnColumnMoved = [this](QObject* s, int desde, int hasta) {
                GuardarRejillaCambiada(s, desde, hasta);
            };
            QString campos;
            if (BuscarFilaRejilla(*filtro, ClaveRejilla(NombreForm, grid)) &&
                LineaCampos(filtro->FieldByName("Filtro")->AsString(), campos)) {
                const auto listas = ListasDesplegables(grid);
                std::vector<TColumnaDisenada> disenadas;
                for (int i = 0; i < grid->Columns.Count(); ++i) {
                    TColumn* c = grid->Columns.Items(i);
                    disenadas.push_back({c->FieldName, c->Title.Caption, c->Width, c->Visible});
                }
                grid->Columns.Clear();
                for (const QString& elemento : campos.split(QLatin1Char('|'))) {
                    if (elemento.isEmpty())
                        break;
                    const QStringList partes = elemento.split(QLatin1Char(','));
                    const QString campo = partes.value(0);
                    TColumn* c = AgregarColumna(grid, campo, partes.value(2),
                                                AnchoONumero(partes.value(1)), listas);
                    auto d = std::find_if(disenadas.begin(), disenadas.end(), [&](auto& x) {
                        return x.Campo.compare(campo, Qt::CaseInsensitive) == 0;
                    });
                    if (d != disenadas.end()) {
                        if (c)
                            c->Visible = d->Visible;
                        disenadas.erase(d);
                    }
                }
                // Columns added to the window after the layout was saved still appear.
                for (const TColumnaDisenada& d : disenadas)
                    if (TColumn* c = AgregarColumna(grid, d.Campo, d.Titulo, d.Ancho, listas))
                        c->Visible = d.Visible;
                grid->LayoutChanged();
            }
        }
    } catch (const std::exception&) {
        MensajeAviso("¡Imposible restablecer la configuración de la rejilla!");
    }
    if (const auto& reasignar = InteraccionDatos().ReasignarVentana)
        reasignar(grid->parent());
}

void TModuloDatos::GuardarRejillaCambiada(QObject* Sender, int, int)
{
    auto* grid = qobject_cast<TXOQDBGrid*>(Sender);
    if (!grid)
        return;
    const QString dueno = grid->window() ? grid->window()->objectName() : QString();
    const QString clave = ClaveRejilla(dueno, grid);
    if (!ListaRejillasCambiadas.contains(clave))
        ListaRejillasCambiadas << clave;
}

void TModuloDatos::GuardarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid* ElGrid)
{
    if (!ElGrid)
        return;
    const QString clave = ClaveRejilla(NombreForm, ElGrid);
    if (!ListaRejillasCambiadas.removeAll(clave))
        return;
    QString respuesta;
    if (MensajeConfirmacion("La Configuración de la Rejilla ha Cambiado. ¿Desea guardarla?", "NO",
                            respuesta) == "NO")
        return;
    std::unique_ptr<TXOQTable> filtro = AbrirFiltro();
    if (!filtro)
        Abort();
    try {
        QString texto = LineaFuente(ElGrid, false) + "\r\nCampos=";
        for (int i = 0; i < ElGrid->Columns.Count(); ++i) {
            TColumn* c = ElGrid->Columns.Items(i);
            texto += c->FieldName + "," + QString::number(c->Width) + "," + c->Title.Caption + "|";
        }
        if (BuscarFilaRejilla(*filtro, clave)) {
            filtro->Edit();
        } else {
            filtro->Insert();
            filtro->FieldByName("NombreTabla")->SetAsString(clave);
            // An empty text, not a null: the column is part of the key.
            filtro->FieldByName("Descripcion")->SetAsString(QStringLiteral(""));
        }
        filtro->FieldByName("Filtro")->SetAsString(texto);
        filtro->Post();
    } catch (const std::exception&) {
        filtro->Cancel();
        MensajeAviso("No ha sido posible guardar la configuración de la Rejilla");
    }
}

void TModuloDatos::EliminarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid* ElGrid)
{
    if (!ElGrid)
        return;
    MensajeInformacion(
        "La Configuración de la Rejilla estará disponible la próxima vez que ejecute la consulta");
    std::unique_ptr<TXOQTable> filtro = AbrirFiltro();
    if (!filtro)
        Abort();
    try {
        if (BuscarFilaRejilla(*filtro, ClaveRejilla(NombreForm, ElGrid)))
            filtro->Delete();
    } catch (const std::exception&) {
        MensajeAviso("No ha sido posible restaurar la configuración de la Rejilla");
    }
}

QString TModuloDatos::GetConfiguracionGrid(TXOQDBGrid* ElGrid)
{
    if (!ElGrid)
        return QString();
    QString texto = LineaFuente(ElGrid, true) + "\r\nCampos=";
    for (int i = 0; i < ElGrid->Columns.Count(); ++i) {
        TColumn* c = ElGrid->Columns.Items(i);
        TField* f = c->Field();
        const QString formato =
            f && f->IsNumeric() ? f->DisplayFormat : QString();
        texto += c->FieldName + kSeparador + QString::number(c->Width) + kSeparador +
                 c->Title.Caption + kSeparador + formato + kSeparador +
                 (c->Visible ? "Visible" : "NoVisible") + kSeparador + "|";
    }
    return texto;
}

void TModuloDatos::SetConfiguracionGrid(TXOQDBGrid* ElGrid, const QString& ConfiguracionGrid)
{
    QString campos;
    if (!ElGrid || !LineaCampos(ConfiguracionGrid, campos))
        return;
    const auto listas = ListasDesplegables(ElGrid);
    ElGrid->Columns.Clear();
    for (const QString& elemento : campos.split(QLatin1Char('|'))) {
        if (elemento.isEmpty())
            break;
        const QStringList partes = elemento.split(kSeparador);
        TColumn* c = AgregarColumna(ElGrid, partes.value(0), partes.value(2),
                                    AnchoONumero(partes.value(1)), listas);
        if (!c)
            continue;
        c->Visible = partes.value(4) == QLatin1String("Visible");
        if (!partes.value(3).isEmpty())
            if (TField* f = c->Field(); f && f->IsNumeric())
                f->DisplayFormat = partes.value(3);
    }
    ElGrid->LayoutChanged();
}

void TModuloDatos::RedimensionarDBGrid(TXOQDBGrid* DBGrid, const QString& Opciones)
{
    if (!DBGrid || DBGrid->Columns.Count() == 0)
        return;
    const int disponible = (DBGrid->Options() & dgIndicator)
                               ? DBGrid->viewport()->width()
                               : DBGrid->width();
    int inicial = 0;
    if (Opciones.startsWith(QLatin1String("ColumnaInicial:"))) {
        bool ok = false;
        inicial = Opciones.mid(15).section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
        if (!ok || inicial < 0)
            inicial = 0;
    }
    const int n = DBGrid->Columns.Count();
    int total = 0, fijo = 0;
    std::vector<int> anchosVisuales(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        TColumn* c = DBGrid->Columns.Items(i);
        if (!c->Visible)
            continue;
        if (i < inicial) {
            total += c->Width;
            fijo += c->Width;
            continue;
        }
        if (!c->Field())
            return; // a column that cannot be measured: the grid stays as it is
        anchosVisuales[size_t(i)] = AnchoVisualCampo(c->Field());
        total += anchosVisuales[size_t(i)];
    }
    if (total <= 0)
        return; // nothing measurable to share the width by
    int ocupado = fijo;
    int ultima = 0;
    for (int i = 0; i < n; ++i) {
        TColumn* c = DBGrid->Columns.Items(i);
        if (!c->Visible)
            continue;
        ultima = i;
        if (i < inicial)
            continue;
        c->Width = int(std::lround(double(anchosVisuales[size_t(i)]) * disponible / total));
        ocupado += c->Width + 1;
    }
    TColumn* ultimaColumna = DBGrid->Columns.Items(ultima);
    ultimaColumna->Width += disponible - ocupado;
    ultimaColumna->Width -= 1;
    DBGrid->LayoutChanged();
}

void TModuloDatos::AgregarColumnasDBGrid(const QString& ParametrosColumnas, TXOQDBGrid* DBGrid)
{
    if (!DBGrid)
        return;
    for (const QString& linea : ParametrosColumnas.split(QRegularExpression("\r\n|\n"))) {
        if (linea.trimmed().isEmpty())
            continue;
        const QStringList partes = linea.split(QLatin1Char(','));
        TColumn* c = DBGrid->Columns.Add();
        c->Title.Caption = GetMsgIdioma(partes.value(0).trimmed());
        c->FieldName = partes.value(1).trimmed();
        bool ok = false;
        const int ancho = partes.value(2).trimmed().toInt(&ok);
        if (ok)
            c->Width = ancho;
    }
    for (int i = 0; i < DBGrid->Columns.Count(); ++i)
        if (EsCampoNoVisibleUsuarioActual(DBGrid->Columns.Items(i)->FieldName))
            DBGrid->Columns.Items(i)->Visible = false;
    DBGrid->LayoutChanged();
}

int TModuloDatos::GeTXOQDBGridColumnsSize(TXOQDBGrid* DBGrid)
{
    if (!DBGrid)
        return 0;
    int total = 0;
    for (int i = 0; i < DBGrid->Columns.Count(); ++i) {
        TColumn* c = DBGrid->Columns.Items(i);
        if (!c->Visible)
            continue;
        total += c->Width;
        if (DBGrid->Options() & dgColLines)
            total += 1;
    }
    return total + AnchoIndicador(DBGrid);
}
