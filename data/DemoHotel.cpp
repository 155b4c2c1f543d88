// The demo hotel: a believable hotel made through the frame manager's own operations,
// so that every screen and every measurement can be tried on a full database.
#include "data/DemoHotel.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "data/StayUtils.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomRateDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "model/ServiceDSClasses.h"
#include "model/TaxRatioDSClasses.h"

namespace {

// ---- random numbers ----

// The engine's output is fixed by the standard; the distributions are our own, since
// the standard ones may differ between libraries and the same seed must give the same
// hotel everywhere.
class TDemoRandom {
 public:
  // The engine is seeded once, so the same seed replays the same sequence of draws, and every
  // distribution below is built on this engine's raw output alone.
  explicit TDemoRandom(quint64 seed) : FEngine(seed) {}
  // The raw 64-bit output. PlanStays uses it to seed each stay's own generator, so the details
  // drawn for one stay do not depend on how many draws the other stays used.
  quint64 Next() { return FEngine(); }
  // Uniform in [low, high].
  int Between(int low, int high) {
    // The range is reduced by the remainder. For example, Between(1, 6) takes the raw value modulo
    // 6, which gives 0 to 5, and adds 1. When high equals low the result is always low.
    return low + static_cast<int>(FEngine() % static_cast<quint64>(high - low + 1));
  }
  // The top 53 bits are scaled by 2^-53, which gives a double in [0, 1) that never reaches 1.
  // PlanStays relies on this when it takes the log of 1 - Unit().
  double Unit() { return static_cast<double>(FEngine() >> 11) * 0x1.0p-53; }
  // The result is true with probability p. Because Unit() is always below 1, Chance(1.0) is always
  // true and Chance(0.0) is never true.
  bool Chance(double p) { return Unit() < p; }
  // An index drawn with the given relative weights.
  int Weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (int w : weights) total += w;
    // The draw is walked down the weights. For example, with {88, 8, 4} the total is 100; a draw
    // of 90 is not below 88, so it becomes 2, which is below 8, and index 1 is returned. An entry
    // with weight 0 is never chosen.
    int draw = Between(0, total - 1);
    int index = 0;
    for (int w : weights) {
      if (draw < w) return index;
      draw -= w;
      ++index;
    }
    // This line is reached only if the loop runs out. Since the draw always stays below the total,
    // a positive total always returns inside the loop.
    return index - 1;
  }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    // Picks an element uniformly. The vector must not be empty, or the upper bound becomes -1.
    return items[static_cast<size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::mt19937_64 FEngine;
};

// The tables below are UTF-8 literals with accented letters, so each literal is decoded from UTF-8
// rather than from Latin-1.
QString U(const char* text) { return QString::fromUtf8(text); }

// ---- people and places ----

struct TCity {
  const char* Name;
  const char* State;
  const char* PostCode;
  // May be empty, as it is for the Nordic cities. MakeGuests then leaves the area part out of the
  // phone number instead of writing a double space.
  const char* AreaCode;
};

struct TCountry {
  const char* Name;
  // The relative share of guests drawn from this country. The weights of all the countries add up
  // to 100.
  int Weight;
  const char* PhonePrefix;
  // Placed before the surname in the guest's salutation, chosen by the guest's drawn gender.
  const char* MrTitle;
  const char* MrsTitle;
  bool NumberFirst;  // "12 Baker Street" rather than "Hauptstraße 12"
  // Every name, street, city and domain list is drawn from with Pick, so none of them may be
  // empty.
  std::vector<const char*> MaleNames;
  std::vector<const char*> FemaleNames;
  std::vector<const char*> Surnames;
  std::vector<const char*> Streets;
  std::vector<TCity> Cities;
  std::vector<const char*> MailDomains;
};

// A function-local static: it is built on the first call and shared by every later call.
const std::vector<TCountry>& Countries() {
  static const std::vector<TCountry> countries = {
      {"United States", 24, "+1", "Mr.", "Ms.", true,
       {"James", "Michael", "Robert", "David", "William", "Daniel", "Matthew", "Anthony", "Joshua", "Ryan"},
       {"Mary", "Jennifer", "Linda", "Elizabeth", "Jessica", "Sarah", "Karen", "Emily", "Ashley", "Megan"},
       {"Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis", "Wilson", "Anderson", "Taylor",
        "Thomas", "Moore", "Jackson", "White", "Harris", "O'Brien", "D'Angelo", "Nguyen", "Kowalski", "Rivera"},
       {"Maple Avenue", "Oak Street", "Washington Boulevard", "Elm Street", "Lakeview Drive", "Sunset Boulevard",
        "Park Avenue", "Cedar Lane"},
       {{"Boston", "MA", "02116", "617"}, {"New York", "NY", "10001", "212"}, {"Chicago", "IL", "60601", "312"},
        {"San Francisco", "CA", "94103", "415"}, {"Austin", "TX", "78701", "512"}, {"Seattle", "WA", "98101", "206"},
        {"Denver", "CO", "80202", "303"}, {"Miami", "FL", "33130", "305"}},
       {"gmail.com", "yahoo.com", "outlook.com", "icloud.com", "aol.com"}},
      {"United Kingdom", 14, "+44", "Mr", "Mrs", true,
       {"Oliver", "George", "Harry", "Jack", "Charlie", "Thomas", "Alfie", "Oscar"},
       {"Olivia", "Amelia", "Isla", "Ava", "Emily", "Sophie", "Charlotte", "Poppy"},
       {"Smith", "Jones", "Taylor", "Brown", "Davies", "Evans", "Wilson", "Thompson", "Roberts", "Walker",
        "Wright", "Robinson", "Hughes", "Edwards", "Green", "Hall", "O'Neill", "Ffrench"},
       {"Baker Street", "High Street", "Church Road", "Station Road", "Victoria Road", "Mill Lane", "Queen's Road",
        "King's Parade"},
       {{"London", "Greater London", "W1U 6TY", "20 7946"}, {"Manchester", "Greater Manchester", "M1 1AE", "161 496"},
        {"Edinburgh", "Scotland", "EH1 1YZ", "131 496"}, {"Bristol", "Avon", "BS1 4DJ", "117 496"},
        {"York", "North Yorkshire", "YO1 7HH", "1904 496"}, {"Cardiff", "Wales", "CF10 1EP", "29 2018"}},
       {"btinternet.com", "gmail.com", "hotmail.co.uk", "outlook.com", "sky.com"}},
      {"Ireland", 5, "+353", "Mr", "Ms", true,
       {"Seán", "Ciarán", "Pádraig", "Conor", "Darragh", "Eoin", "Liam", "Cillian"},
       {"Siobhán", "Aoife", "Niamh", "Róisín", "Caoimhe", "Saoirse", "Orla", "Sinéad"},
       {"O'Hara", "O'Sullivan", "Murphy", "Kelly", "O'Connor", "Ó Súilleabháin", "Byrne", "Ryan", "Walsh",
        "McCarthy", "Doyle", "Ní Bhriain"},
       {"O'Connell Street", "Grafton Street", "Shop Street", "Patrick Street", "Main Street", "Quay Street"},
       {{"Dublin", "Leinster", "D02 X285", "1"}, {"Cork", "Munster", "T12 RX2H", "21"},
        {"Galway", "Connacht", "H91 E2K3", "91"}, {"Limerick", "Munster", "V94 T9PX", "61"}},
       {"eircom.net", "gmail.com", "outlook.ie", "yahoo.ie"}},
      {"Germany", 12, "+49", "Herr", "Frau", false,
       {"Jürgen", "Lukas", "Maximilian", "Stefan", "Matthias", "Jörg", "Tobias", "Felix", "Björn", "Uwe"},
       {"Jutta", "Sophie", "Katharina", "Anja", "Brigitte", "Lena", "Jana", "Sabine", "Käthe", "Ursula"},
       {"Müller", "Schmidt", "Schneider", "Fischer", "Weiß", "Meyer", "Wagner", "Becker", "Schäfer", "Koch",
        "Groß", "Hoffmann", "Schröder", "Köhler", "Lößner", "Zimmermann"},
       {"Hauptstraße", "Königsallee", "Schillerstraße", "Goethestraße", "Bahnhofstraße", "Lindenweg",
        "Am Mühlbach", "Friedrichstraße"},
       {{"Berlin", "Berlin", "10117", "30"}, {"München", "Bayern", "80331", "89"},
        {"Köln", "Nordrhein-Westfalen", "50667", "221"}, {"Hamburg", "Hamburg", "20095", "40"},
        {"Düsseldorf", "Nordrhein-Westfalen", "40213", "211"}, {"Nürnberg", "Bayern", "90402", "911"},
        {"Frankfurt am Main", "Hessen", "60311", "69"}},
       {"web.de", "gmx.de", "t-online.de", "gmail.com", "posteo.de"}},
      {"Spain", 10, "+34", "Sr.", "Sra.", false,
       {"José", "Antonio", "Javier", "Álvaro", "Íñigo", "Sergio", "Raúl", "Andrés", "Jesús", "Martín"},
       {"María", "Lucía", "Carmen", "Begoña", "Inés", "Sofía", "Nuria", "Marta", "Ángela", "Mónica"},
       {"García", "Fernández", "González", "Rodríguez", "López", "Martínez", "Sánchez", "Pérez", "Muñoz",
        "Gómez", "Jiménez", "Núñez", "Ibáñez", "Castaño", "Peña"},
       {"Calle de Alcalá,", "Calle Mayor,", "Avenida de la Constitución,", "Paseo de Gracia,",
        "Calle de la Peña,", "Gran Vía,"},
       {{"Madrid", "Madrid", "28013", "91"}, {"Barcelona", "Cataluña", "08007", "93"},
        {"Sevilla", "Andalucía", "41004", "954"}, {"Valencia", "Comunidad Valenciana", "46002", "96"},
        {"Bilbao", "País Vasco", "48001", "94"}, {"Málaga", "Andalucía", "29015", "952"},
        {"A Coruña", "Galicia", "15001", "981"}},
       {"telefonica.net", "gmail.com", "hotmail.es", "yahoo.es"}},
      {"France", 10, "+33", "M.", "Mme", true,
       {"François", "Jérôme", "Hervé", "Loïc", "Théo", "Benoît", "Nicolas", "Julien", "Gaël", "Rémi"},
       {"Hélène", "Chloé", "Zoé", "Élodie", "Amélie", "Céline", "Françoise", "Maëlle", "Léa", "Noémie"},
       {"Martin", "Bernard", "Dubois", "Lefèvre", "Moreau", "Laurent", "Girard", "Rousseau", "D'Artois",
        "Lemaître", "Mercier", "Bonnet", "Fontaine", "Chevalier", "Dupré"},
       {"rue de la Paix", "avenue des Champs-Élysées", "rue Saint-Honoré", "boulevard Haussmann",
        "place Bellecour", "rue de l'Église", "quai des Chartrons"},
       {{"Paris", "Île-de-France", "75002", "1"}, {"Lyon", "Auvergne-Rhône-Alpes", "69002", "4"},
        {"Marseille", "Provence-Alpes-Côte d'Azur", "13001", "4"}, {"Bordeaux", "Nouvelle-Aquitaine", "33000", "5"},
        {"Nantes", "Pays de la Loire", "44000", "2"}, {"Strasbourg", "Grand Est", "67000", "3"}},
       {"orange.fr", "free.fr", "laposte.net", "gmail.com", "sfr.fr"}},
      {"Mexico", 6, "+52", "Sr.", "Sra.", false,
       {"Juan", "Luis", "Alejandro", "Fernando", "Ramón", "Joaquín", "Héctor", "Julián"},
       {"Guadalupe", "Verónica", "Rocío", "Ximena", "Marisol", "Dolores", "Paulina", "Araceli"},
       {"Hernández", "García", "Martínez", "López", "Ramírez", "Cruz", "Muñoz", "Ordóñez", "Domínguez",
        "Ávila", "Gutiérrez", "Cázares"},
       {"Avenida Reforma", "Calle Madero", "Avenida Juárez", "Calle Hidalgo", "Avenida Insurgentes Sur"},
       {{"Ciudad de México", "CDMX", "06600", "55"}, {"Guadalajara", "Jalisco", "44100", "33"},
        {"Monterrey", "Nuevo León", "64000", "81"}, {"Puebla", "Puebla", "72000", "222"},
        {"Mérida", "Yucatán", "97000", "999"}},
       {"gmail.com", "hotmail.com", "prodigy.net.mx", "yahoo.com.mx"}},
      {"Italy", 7, "+39", "Sig.", "Sig.ra", false,
       {"Niccolò", "Lorenzo", "Matteo", "Giuseppe", "Andrea", "Francesco", "Luca", "Giovanni"},
       {"Giulia", "Chiara", "Francesca", "Alessandra", "Federica", "Ilaria", "Beatrice", "Elisa"},
       {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "D'Amico", "De Luca",
        "Galli", "Fabbri", "Lombardi", "Mancini", "Cantù"},
       {"Via Garibaldi,", "Via Roma,", "Corso Vittorio Emanuele,", "Via dei Mille,", "Piazza Navona,"},
       {{"Roma", "Lazio", "00186", "06"}, {"Milano", "Lombardia", "20121", "02"},
        {"Firenze", "Toscana", "50122", "055"}, {"Napoli", "Campania", "80132", "081"},
        {"Torino", "Piemonte", "10121", "011"}, {"Forlì", "Emilia-Romagna", "47121", "0543"}},
       {"libero.it", "alice.it", "gmail.com", "virgilio.it"}},
      {"Denmark", 4, "+45", "Hr.", "Fru", false,
       {"Søren", "Jørgen", "Mads", "Rasmus", "Anders", "Bjørn", "Frederik", "Niels"},
       {"Mette", "Sørine", "Ida", "Freja", "Birgitte", "Anne-Sofie", "Maja", "Kirsten"},
       {"Jensen", "Nielsen", "Hansen", "Pedersen", "Kjærgaard", "Sørensen", "Løkke", "Rasmussen", "Møller",
        "Christensen", "Dahl", "Østergaard"},
       {"Nørregade", "Strøget", "Vesterbrogade", "Østergade", "Søndergade", "Åboulevarden"},
       {{"København", "Hovedstaden", "1160", ""}, {"Aarhus", "Midtjylland", "8000", ""},
        {"Odense", "Syddanmark", "5000", ""}, {"Aalborg", "Nordjylland", "9000", ""}},
       {"mail.dk", "gmail.com", "jubii.dk", "outlook.dk"}},
      {"Norway", 3, "+47", "Hr.", "Fru", false,
       {"Øyvind", "Håkon", "Ole", "Magnus", "Espen", "Torbjørn", "Sindre", "Eirik"},
       {"Ingrid", "Åse", "Solveig", "Ragnhild", "Kari", "Tone", "Sigrid", "Marit"},
       {"Hansen", "Johansen", "Olsen", "Larsen", "Berg", "Haugen", "Bråten", "Økland", "Strøm", "Lie"},
       {"Karl Johans gate", "Bryggen", "Storgata", "Kongens gate", "Dronningens gate"},
       {{"Oslo", "Oslo", "0154", ""}, {"Bergen", "Vestland", "5003", ""}, {"Trondheim", "Trøndelag", "7011", ""},
        {"Tromsø", "Troms", "9008", ""}},
       {"online.no", "gmail.com", "hotmail.no"}},
      {"Canada", 5, "+1", "Mr.", "Ms.", true,
       {"Étienne", "Mathieu", "Liam", "Noah", "Gabriel", "Benjamin", "Olivier", "Félix"},
       {"Geneviève", "Émilie", "Chloé", "Olivia", "Charlotte", "Mégane", "Audrey", "Brigitte"},
       {"Tremblay", "Gagnon", "Roy", "Côté", "Bouchard", "Gauthier", "MacDonald", "O'Reilly", "Lévesque",
        "Bélanger", "Campbell", "St-Pierre"},
       {"rue Sainte-Catherine", "Yonge Street", "rue Saint-Jean", "Robson Street", "Sparks Street"},
       {{"Montréal", "QC", "H3B 2Y5", "514"}, {"Québec", "QC", "G1R 4P5", "418"},
        {"Toronto", "ON", "M5H 2N2", "416"}, {"Vancouver", "BC", "V6E 1B4", "604"},
        {"Ottawa", "ON", "K1P 5J2", "613"}},
       {"videotron.ca", "gmail.com", "rogers.com", "sympatico.ca"}},
  };
  return countries;
}

// E-mail addresses keep to plain ASCII letters.
QString MailPart(const QString& text) {
  // The letters ø, æ, ß and œ have no canonical decomposition, so they are replaced before the NFD
  // step. NFD then splits the other accented letters into a base letter and a combining mark.
  QString folded = text.toLower();
  folded.replace(U("ø"), QStringLiteral("o"));
  folded.replace(U("æ"), QStringLiteral("ae"));
  folded.replace(U("ß"), QStringLiteral("ss"));
  folded.replace(U("œ"), QStringLiteral("oe"));
  folded = folded.normalized(QString::NormalizationForm_D);
  QString out;
  // Only a to z and digits survive, so marks, apostrophes, spaces and hyphens are dropped. For
  // example, "O'Hara" becomes "ohara", "Müller" becomes "muller" and "Ó Súilleabháin" becomes
  // "osuilleabhain".
  for (QChar c : folded)
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit()) out += c;
  return out;
}

// Returns count independent digits from 0 to 9. Leading zeros are kept, so the length is always
// count.
QString Digits(TDemoRandom& random, int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QChar(QLatin1Char('0').unicode() + random.Between(0, 9));
  return text;
}

// ---- the hotel's make-up ----

struct TLookupSpec {
  // The lookup type number. FLookups is indexed by it, and Lookup() looks an entry up by this
  // number and a name.
  int Type;
  std::vector<std::array<const char*, 2>> Entries;  // name, code
};

// Lookup() matches these names exactly, so every name used elsewhere (for example "Walk-in",
// "Credit Card" or the service types) must appear here under the right type number.
const std::vector<TLookupSpec>& LookupSpecs() {
  static const std::vector<TLookupSpec> specs = {
      {1, {{"Receptionist", "REC"}, {"Night Auditor", "AUD"}, {"Front Office Manager", "FOM"},
           {"Concierge", "CON"}, {"Housekeeper", "HK"}, {"Reservations Agent", "RES"}}},
      {2, {{"Visa", "VI"}, {"MasterCard", "MC"}, {"American Express", "AX"}, {"Diners Club", "DC"},
           {"JCB", "JCB"}, {"Maestro", "MA"}}},
      {3, {{"Individual", "IND"}, {"Corporate", "CORP"}, {"Travel Agent", "TA"}, {"Group", "GRP"},
           {"VIP", "VIP"}, {"Government", "GOV"}, {"Crew", "CREW"}}},
      {4, {{"Single", "S"}, {"Double", "D"}, {"Twin", "T"}, {"Queen", "Q"}, {"King", "K"}}},
      {5, {{"Cash", "CASH"}, {"Cheque", "CHQ"}, {"Credit Card", "CC"}, {"PayPal", "PAYPAL"},
           {"Bank Transfer", "BT"}, {"Voucher", "VCH"}}},
      {6, {{"Walk-in", "WALK"}, {"Telephone", "TEL"}, {"E-mail", "MAIL"}, {"Hotel Website", "WEB"},
           {"Booking Agency", "OTA"}, {"Travel Agent", "TA"}, {"Corporate Office", "CORP"}}},
      {7, {{"Credit Card", "CC"}, {"Deposit", "DEP"}, {"Company Letter", "COMP"}, {"Travel Agent Voucher", "TAV"},
           {"Not Guaranteed", "NG"}}},
      {8, {{"Food & Beverage", "FB"}, {"Laundry", "LAU"}, {"Minibar", "MB"}, {"Spa & Wellness", "SPA"},
           {"Transport", "TRN"}, {"Telephone", "TEL"}, {"Parking", "PRK"}, {"Room Extras", "EXT"}}},
      {9, {{"Rack", "RACK"}, {"Package", "PKG"}, {"Promotion", "PROMO"}, {"Corporate", "CORP"},
           {"Long Stay", "LONG"}}},
  };
  return specs;
}

struct TRoomTypeSpec {
  const char* Name;
  const char* Code;
  // Capacities: the adults of a stay are drawn from 1 to Adults, and children or infants are drawn
  // only when their capacity is above zero.
  int Adults, Children, Infants;
  const char* BedType;
  int Smoking;
  double Price;  // the rack rate of an ordinary night
  int Weight;    // share of the rooms
};

// The order matters. A hotel with fewer rooms than types gets only the first types, and MakeRooms
// fills leftover rooms with index 1. The weights add up to 100.
const std::array<TRoomTypeSpec, 8> kRoomTypes = {{
    {"Standard Single", "SGL", 1, 0, 1, "Single", 0, 79, 12},
    {"Standard Double", "DBL", 2, 1, 1, "Double", 0, 99, 26},
    {"Standard Twin", "TWN", 2, 1, 1, "Twin", 0, 99, 18},
    {"Superior Queen", "SUP", 2, 1, 1, "Queen", 1, 129, 14},
    {"Deluxe King", "DLX", 2, 2, 1, "King", 0, 159, 12},
    {"Family Room", "FAM", 4, 3, 2, "Queen", 0, 179, 10},
    {"Junior Suite", "JRS", 3, 2, 1, "King", 0, 229, 6},
    {"Executive Suite", "EXS", 4, 2, 2, "King", 0, 399, 2},
}};

struct TRateSpec {
  const char* Name;
  const char* RateType;
  // Multiplies the room type's Price. WeekendFactor then applies on Friday and Saturday nights.
  double Factor;
  double WeekendFactor;  // Friday and Saturday nights
  int Weight;            // how often guests book it
};

// The first is the rack rate that every room type is created with.
const std::array<TRateSpec, 5> kRates = {{
    {"Rack Rate", "Rack", 1.00, 1.15, 40},
    {"Bed & Breakfast", "Package", 1.18, 1.15, 25},
    {"Advance Purchase", "Promotion", 0.85, 1.15, 15},
    {"Corporate", "Corporate", 0.90, 0.90, 12},
    {"Long Stay", "Long Stay", 0.80, 1.00, 8},
}};

struct TSeason {
  int FromMonth, FromDay, ToMonth, ToDay;  // ToMonth < FromMonth: ends the next year
  // Multiplies the price and also shifts the expected occupancy. The seasons do not overlap, so
  // the first match in SeasonFactor and the last write of the rate plan agree.
  double Factor;
};

// Month and day bounds are compared as numbers, so a 29 February lies outside the winter season
// both here and in the plan writes.
const std::array<TSeason, 3> kSeasons = {{
    {6, 20, 9, 10, 1.30},   // summer
    {12, 22, 1, 2, 1.40},   // Christmas and New Year
    {1, 7, 2, 28, 0.85},    // the quiet weeks of winter
}};

struct TServiceSpec {
  const char* Name;
  const char* Code;
  // The name of a type 8 lookup entry. MakeServices resolves it through Lookup.
  const char* Type;
  double Rate;
  // The relative chance that a service line of a stay is this service.
  int Weight;
  int PerNight;  // 1: one unit per night per adult by default
};

// FServices is built in this order, so SaveStay uses a drawn index into this array directly into
// FServices. Index 0 is the one per-night service whose quantity is also multiplied by the adults.
const std::array<TServiceSpec, 16> kServices = {{
    {"Breakfast Buffet", "BRK", "Food & Beverage", 18.50, 30, 1},
    {"Dinner à la Carte", "DIN", "Food & Beverage", 42.00, 10, 0},
    {"Room Service", "RSV", "Food & Beverage", 26.00, 8, 0},
    {"Minibar", "MIN", "Minibar", 7.50, 14, 0},
    {"Laundry Bag", "LAU", "Laundry", 14.00, 5, 0},
    {"Dry Cleaning", "DRY", "Laundry", 19.90, 3, 0},
    {"Swedish Massage (60 min)", "MAS", "Spa & Wellness", 85.00, 4, 0},
    {"Sauna Pass", "SAU", "Spa & Wellness", 15.00, 4, 0},
    {"Airport Transfer", "APT", "Transport", 55.00, 6, 0},
    {"City Tour Shuttle", "TOUR", "Transport", 29.00, 2, 0},
    {"Garage Parking", "PRK", "Parking", 22.00, 8, 1},
    {"International Call", "TEL", "Telephone", 3.20, 2, 0},
    {"Late Check-out", "LCO", "Room Extras", 35.00, 4, 0},
    {"Extra Bed", "XBD", "Room Extras", 30.00, 3, 1},
    {"Baby Cot", "COT", "Room Extras", 0.00, 2, 1},
    {"Champagne on Arrival", "CHP", "Room Extras", 65.00, 2, 0},
}};

struct TTaxSpec {
  const char* Name;
  double Ratio;
};

// FTaxes keeps this order. SaveStay draws an index into it, and index 3 stands for the exempt
// bookings.
const std::array<TTaxSpec, 4> kTaxes = {{
    {"Standard VAT", 10.00}, {"Reduced VAT", 5.50}, {"VAT and City Tax", 12.25}, {"Tax Exempt", 0.00}}};

const std::array<const char*, 14> kRequests = {{
    "Late arrival, around 23:00", "Quiet room away from the lift, please", "Extra pillows",
    "Vegetarian breakfast", "Celebrating our anniversary", "High floor if possible", "Non-smoking room",
    "Early check-in requested", "Allergic to feathers: synthetic duvet", "Adjoining rooms with the O'Hara party",
    "Airport pick-up at 10:30", "Needs a parking space for a van", "Gluten-free meals", "Room near the stairs"}};

// ---- what is made, before it is stored ----

struct TLookupEntry {
  // An entry as it is stored: the database ID and its name, which are copied onto the records that
  // refer to it.
  QString ID;
  QString Name;
};

// A stay as it is planned in memory. Its lines, payments and reservation are made from it only
// when it is stored.
struct TStay {
  // These are indexes into FRooms and FGuests, not database IDs.
  int Room = 0;
  int Guest = 0;
  int CheckIn = 0;  // Julian day
  int Nights = 0;
  // One of the rs status constants, chosen by where the stay lies against today.
  int Status = 0;
  int Rate = 0;     // index into kRates
  qint64 Build = 0;  // seconds since the Julian epoch
  int Adults = 1, Children = 0, Infants = 0;
  quint64 Seed = 0;  // draws the lines when the stay is stored
};

// The number of seconds in a day. A stamp divided by it gives the Julian day, and the remainder
// gives the second of that day.
constexpr qint64 kDay = 86400;

// Run drives the build in order: master data, then guests, then the planned stays, all inside one
// outer transaction.
class TDemoBuilder {
 public:
  TDemoBuilder(TFrameManager* manager, TMainDataModule* dataModule, const TDemoHotelOptions& options)
      : FManager(manager), FDataModule(dataModule), FOptions(options), FRandom(options.Seed) {}

  bool Run(QString* error);

 private:
  void Progress(const QString& phase, int done, int total) const {
    if (FOptions.Progress) FOptions.Progress(phase, done, total);
  }
  // Records the message and returns false, so a step can end with return Fail(...) and Run can
  // report the message later.
  bool Fail(const QString& what) {
    FError = what;
    return false;
  }
  // Returns the first entry with exactly this name, or the type's first entry when none matches.
  // The type's list must not be empty.
  const TLookupEntry& Lookup(int type, const char* name) const;
  const TLookupEntry& PickLookup(TDemoRandom& random, int type);

  bool MakeMasterData();
  bool MakeLookups();
  bool MakeTaxes();
  bool MakeServices();
  bool MakeRoomTypesAndRates();
  bool MakeRooms();
  bool MakeGuests();
  void PlanStays();
  bool SaveStays();
  bool SaveStay(const TStay& stay);
  // The stamp, or a moment of today's past part when it lies later in today.
  qint64 NotAfterNow(qint64 stamp) const;

  double PlanRate(int roomType, int rate, const QDate& day) const;
  double SeasonFactor(const QDate& day) const;
  bool InSeason(const QDate& day, const TSeason& season) const;

  // Runs save over a batch of items as one change, for the operations that do not
  // make their own.
  template <typename Save>
  bool InBatches(const QString& phase, int count, Save save, int batch = 500);

  TFrameManager* FManager;
  TMainDataModule* FDataModule;
  TDemoHotelOptions FOptions;
  TDemoRandom FRandom;
  QString FError;

  QDate FFirstDay, FLastDay;  // the stays' nights fall in [FFirstDay, FLastDay)
  QDate FPlanEnd;
  qint64 FNow = 0;  // seconds since the Julian epoch: the hotel as it stands at this moment
  // Indexed directly by the lookup type number, so slot 0 is unused.
  std::array<std::vector<TLookupEntry>, kLookupTypeCount + 1> FLookups;  // by type number
  // The tax ratios are copied after they are saved, so each copy holds what SaveTaxRatio left in
  // it. They are kept in the order of kTaxes.
  std::vector<TTaxRatio> FTaxes;
  // Parallel to kServices. SaveStay reads the ID, name, code and rate of each service from here.
  std::vector<std::unique_ptr<TService>> FServices;
  struct TTypeMade {
    QString ID;
    // The IDs of the type's rates, in the order of kRates, so a stay's Rate index selects its
    // rate.
    std::array<QString, kRates.size()> RateIDs;
  };
  std::vector<TTypeMade> FTypes;
  struct TRoomMade {
    QString ID;
    QString Name;
    // An index into kRoomTypes and into FTypes, which share the same order.
    int Type;
  };
  std::vector<TRoomMade> FRooms;
  // Reservations copy the name, contact, address and card data from these objects, so the guests
  // are saved before the stays.
  std::vector<std::unique_ptr<TGuest>> FGuests;
  std::vector<TStay> FStays;
};

const TLookupEntry& TDemoBuilder::Lookup(int type, const char* name) const {
  const auto& entries = FLookups[static_cast<size_t>(type)];
  const QString wanted = U(name);
  for (const auto& e : entries)
    if (e.Name == wanted) return e;
  // Falls back to the type's first entry, so a name that is missing from the lookup specs gives an
  // existing entry rather than an error.
  return entries.front();
}

// Uniform over all the entries of the type, both the ones reused and the ones made.
const TLookupEntry& TDemoBuilder::PickLookup(TDemoRandom& random, int type) {
  return random.Pick(FLookups[static_cast<size_t>(type)]);
}

template <typename Save>
bool TDemoBuilder::InBatches(const QString& phase, int count, Save save, int batch) {
  // Each batch runs under its own transaction, nested inside Run's outer one. With a count of 1200
  // and a batch of 500, progress is reported at 500, 1000 and 1200.
  for (int first = 0; first < count; first += batch) {
    try {
      TTransaction transaction(&FDataModule->MainConnection);
      // The std::min bounds the last, partial batch.
      for (int i = first; i < std::min(count, first + batch); ++i)
        if (!save(i)) return false;
      transaction.Commit();
    } catch (const EDatabaseError& e) {
      // A database error anywhere in the batch is reported with the phase name prepended.
      return Fail(phase + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    Progress(phase, std::min(count, first + batch), count);
  }
  return true;
}

// For each lookup type, the existing entries are read once. Each spec name is then either reused
// or saved new, so FLookups holds one entry per spec name, in spec order.
bool TDemoBuilder::MakeLookups() {
  for (const TLookupSpec& spec : LookupSpecs()) {
    // Entries already there (the delivered pay types) are used, not doubled.
    TLookupList existing;
    if (const TResult read = FManager->LoadLookupList(&existing, spec.Type); !read)
      return Fail(QStringLiteral("cannot read the lookup entries: ") + read.Why());
    auto& made = FLookups[static_cast<size_t>(spec.Type)];
    for (const auto& [name, code] : spec.Entries) {
      // When the same name is stored more than once, the last one found is the one reused.
      const TLookup* found = existing.FindLastByName(U(name));
      if (found) {
        made.push_back({found->ID(), found->LookupName()});
        continue;
      }
      TLookup entry;
      entry.SetLookupName(U(name));
      entry.SetLookupCode(U(code));
      entry.SetLookupTypeID(spec.Type);
      if (!FManager->SaveLookup(&entry)) return Fail(QStringLiteral("cannot store the lookup entry ") + U(name));
      made.push_back({entry.ID(), entry.LookupName()});
    }
  }
  Progress(QStringLiteral("Lookup entries"), 1, 1);
  return true;
}

// Unlike lookups, tax ratios are always created new, one for each entry of kTaxes.
bool TDemoBuilder::MakeTaxes() {
  for (const TTaxSpec& spec : kTaxes) {
    TTaxRatio ratio;
    ratio.SetTaxName(U(spec.Name));
    ratio.SetTaxRatio(spec.Ratio);
    if (!FManager->SaveTaxRatio(&ratio)) return Fail(QStringLiteral("cannot store the tax ratio ") + U(spec.Name));
    FTaxes.push_back(ratio);
  }
  return true;
}

bool TDemoBuilder::MakeServices() {
  for (const TServiceSpec& spec : kServices) {
    auto service = std::make_unique<TService>();
    // Service types come from lookup type 8. A type name with no matching entry falls back to the
    // first type 8 entry.
    const TLookupEntry& type = Lookup(8, spec.Type);
    service->SetName(U(spec.Name));
    service->SetCode(U(spec.Code));
    service->SetServiceTypeID(type.ID);
    service->SetServiceType(type.Name);
    service->SetRate(spec.Rate);
    service->SetStatus(1);
    if (!FManager->SaveService(service.get())) return Fail(QStringLiteral("cannot store the service ") + U(spec.Name));
    FServices.push_back(std::move(service));
  }
  Progress(QStringLiteral("Tax ratios and services"), 1, 1);
  return true;
}

bool TDemoBuilder::InSeason(const QDate& day, const TSeason& season) const {
  // A day is compared as month × 100 + day. For example, 25 December is 1225. For the Christmas
  // season, from 1222 is greater than to 102, so the test is "on or after 1222, or on or before
  // 102": 1 January (101) is inside and 5 January (105) is not.
  const int md = day.month() * 100 + day.day();
  const int from = season.FromMonth * 100 + season.FromDay;
  const int to = season.ToMonth * 100 + season.ToDay;
  return from <= to ? (md >= from && md <= to) : (md >= from || md <= to);
}

double TDemoBuilder::SeasonFactor(const QDate& day) const {
  for (const TSeason& season : kSeasons)
    if (InSeason(day, season)) return season.Factor;
  return 1.0;
}

// Whole currency units, as a hotel prices its rooms.
double PriceOf(double amount) { return std::round(amount); }

// For example, a Deluxe King (159) on Bed & Breakfast (1.18) on a summer (1.30) Saturday (1.15):
// 159 × 1.18 = 187.62, then × 1.30 = 243.906, then × 1.15 = 280.49, which rounds to 280.
double Amount(int roomType, int rate, double seasonFactor, bool weekend) {
  const TRateSpec& spec = kRates[static_cast<size_t>(rate)];
  return PriceOf(kRoomTypes[static_cast<size_t>(roomType)].Price * spec.Factor * seasonFactor *
                 (weekend ? spec.WeekendFactor : 1.0));
}

// The price the plan holds for the night: what the writes below leave there.
double TDemoBuilder::PlanRate(int roomType, int rate, const QDate& day) const {
  // Friday and Saturday nights are the weekend, the same days the second UpdateRatePlan call of
  // the plan writes prices for.
  const bool weekend = day.dayOfWeek() == Qt::Friday || day.dayOfWeek() == Qt::Saturday;
  return Amount(roomType, rate, SeasonFactor(day), weekend);
}

bool TDemoBuilder::MakeRoomTypesAndRates() {
  // A hotel with fewer rooms than types gets only as many types as it has rooms. For example, 3
  // rooms gives the first three types.
  const int typeCount = std::min<int>(static_cast<int>(kRoomTypes.size()), FOptions.Rooms);
  // Used only in the progress text. It counts both ends, from FFirstDay through FPlanEnd.
  const int planDays = static_cast<int>(FFirstDay.daysTo(FPlanEnd)) + 1;
  const int writes = typeCount * static_cast<int>(kRates.size());
  int written = 0;
  for (int t = 0; t < typeCount; ++t) {
    const TRoomTypeSpec& spec = kRoomTypes[static_cast<size_t>(t)];
    TRoomType type;
    const TLookupEntry& bed = Lookup(4, spec.BedType);
    type.SetName(U(spec.Name));
    type.SetCode(U(spec.Code));
    type.SetAdultNum(spec.Adults);
    type.SetChildNum(spec.Children);
    type.SetInfantNum(spec.Infants);
    type.SetBedTypeID(bed.ID);
    type.SetBedType(bed.Name);
    type.SetCanSmoking(spec.Smoking);
    QString rackRateID;
    // The ID that SaveRoomType reports for the type's rack rate is kept. The first rate of kRates
    // is then saved under it instead of as a second rate.
    if (!FManager->SaveRoomType(&type, &rackRateID))
      return Fail(QStringLiteral("cannot store the room type ") + type.Name());
    TTypeMade made;
    made.ID = type.ID();
    for (size_t r = 0; r < kRates.size(); ++r) {
      TRoomRate rate;
      const TLookupEntry& rateType = Lookup(9, kRates[r].RateType);
      if (r == 0) rate.SetID(rackRateID);  // made with the type: given its rate type here
      rate.SetRoomTypeID(type.ID());
      rate.SetRoomType(type.Name());
      rate.SetName(U(kRates[r].Name));
      rate.SetRateTypeID(rateType.ID);
      rate.SetRateType(rateType.Name);
      rate.SetStatus(1);
      if (!FManager->SaveRoomRate(&rate)) return Fail(QStringLiteral("cannot store the room rate ") + rate.Name());
      made.RateIDs[r] = rate.ID();

      // The plan as a rate manager writes it: the ordinary prices over the whole
      // period, Sunday to Thursday and then Friday and Saturday, then each season over it.
      const auto write = [&](const QDate& from, const QDate& to, double seasonFactor) {
        // Each write is clipped to the planned period. A season lying wholly outside the period
        // writes nothing and still counts as success.
        const QDate begin = std::max(from, FFirstDay);
        const QDate end = std::min(to, FPlanEnd);
        if (end < begin) return true;
        const int rateIndex = static_cast<int>(r);
        return FManager->UpdateRatePlan(rate.ID(), begin, end, 1, 1, 1, 1, 1, 0, 0,
                                        Amount(t, rateIndex, seasonFactor, false)) &&
               FManager->UpdateRatePlan(rate.ID(), begin, end, 0, 0, 0, 0, 0, 1, 1,
                                        Amount(t, rateIndex, seasonFactor, true));
      };
      bool ok = write(FFirstDay, FPlanEnd, 1.0);
      // The loop starts one year early so that a season which began in the year before FFirstDay,
      // and runs into it, is written too.
      for (int year = FFirstDay.year() - 1; ok && year <= FPlanEnd.year(); ++year) {
        for (const TSeason& season : kSeasons) {
          const QDate from(year, season.FromMonth, season.FromDay);
          // When ToMonth is below FromMonth, the season ends in the following year. For example,
          // Christmas runs from 22 December to 2 January of the next year.
          const QDate to(season.ToMonth < season.FromMonth ? year + 1 : year, season.ToMonth, season.ToDay);
          // The seasons are written after the ordinary prices, so they overwrite them. Once ok is
          // false, the && skips every remaining write.
          ok = ok && write(from, to, season.Factor);
        }
      }
      if (!ok) return Fail(QStringLiteral("cannot write the rate plan of ") + rate.Name());
      Progress(QStringLiteral("Room types, rates and %1 days of rate plans").arg(planDays), ++written, writes);
    }
    FTypes.push_back(made);
  }
  return true;
}

bool TDemoBuilder::MakeRooms() {
  // Rooms numbered by floor, twenty to a floor; the types are spread over the floors
  // by their shares, the suites on the top floors.
  std::vector<int> typeOfRoom;
  const int typeCount = static_cast<int>(FTypes.size());
  int weightSum = 0;
  for (int t = 0; t < typeCount; ++t) weightSum += kRoomTypes[static_cast<size_t>(t)].Weight;
  for (int t = 0; t < typeCount; ++t) {
    // Each type gets at least one room. For example, 10 rooms over all eight types (weights
    // summing to 100) give 1, 2, 1, 1, 1, 1, 1 and 1 rooms, which is 9, with the last two raised
    // from 0 to 1.
    int share = std::max(1, FOptions.Rooms * kRoomTypes[static_cast<size_t>(t)].Weight / weightSum);
    for (int i = 0; i < share && static_cast<int>(typeOfRoom.size()) < FOptions.Rooms; ++i) typeOfRoom.push_back(t);
  }
  while (static_cast<int>(typeOfRoom.size()) < FOptions.Rooms) typeOfRoom.insert(typeOfRoom.begin(), 1 % typeCount);
  return InBatches(QStringLiteral("Rooms"), FOptions.Rooms, [&](int i) {
    // Rooms are numbered twenty to a floor. For example, i = 0 gives "101", i = 19 gives "120", i
    // = 20 gives "201" and i = 45 gives "306".
    const int floor = i / 20 + 1;
    const QString number = QStringLiteral("%1%2").arg(floor).arg(i % 20 + 1, 2, 10, QLatin1Char('0'));
    TRoom room;
    room.SetName(number);
    room.SetRoomNo(number);
    room.SetCode(QStringLiteral("R") + number);
    room.SetRoomTypeID(FTypes[static_cast<size_t>(typeOfRoom[static_cast<size_t>(i)])].ID);
    if (!FManager->SaveRoom(&room)) return Fail(QStringLiteral("cannot store the room ") + number);
    // Saves run in index order, so FRooms ends up in the same order as typeOfRoom.
    FRooms.push_back({room.ID(), number, typeOfRoom[static_cast<size_t>(i)]});
    return true;
  });
}

bool TDemoBuilder::MakeGuests() {
  const auto& countries = Countries();
  std::vector<int> countryWeights;
  int weightSum = 0;
  for (const TCountry& c : countries) weightSum += c.Weight;
  FGuests.reserve(static_cast<size_t>(FOptions.Guests));
  // Every guest is drawn in memory first and stored in batches afterwards. All draws come from
  // FRandom in a fixed order, so an extra draw changes every guest after it.
  for (int i = 0; i < FOptions.Guests; ++i) {
    TDemoRandom& random = FRandom;
    int draw = random.Between(0, weightSum - 1);
    size_t ci = 0;
    while (draw >= countries[ci].Weight) draw -= countries[ci++].Weight;
    const TCountry& country = countries[ci];
    const bool female = random.Chance(0.5);
    const QString first = U(random.Pick(female ? country.FemaleNames : country.MaleNames));
    QString last = U(random.Pick(country.Surnames));
    // About 6% of guests get a double-barrelled surname. The second half is drawn independently
    // and can repeat the first.
    if (random.Chance(0.06)) last += QLatin1Char('-') + U(random.Pick(country.Surnames));
    const TCity& city = random.Pick(country.Cities);
    auto guest = std::make_unique<TGuest>();
    guest->SetName(first + QLatin1Char(' ') + last);
    guest->SetGender(female ? 1 : 0);
    // About 30% of guests get a member code built from their running number. For example, i = 41
    // gives "M000042".
    if (random.Chance(0.3)) guest->SetCode(QStringLiteral("M%1").arg(i + 1, 6, 10, QLatin1Char('0')));
    // For example, "Zoé Dupré" gives "zoe.dupre". Four in ten addresses then get a number from 1
    // to 99 appended.
    QString mail = MailPart(first) + QLatin1Char('.') + MailPart(last);
    if (random.Chance(0.4)) mail += QString::number(random.Between(1, 99));
    guest->SetEmail(mail + QLatin1Char('@') + U(random.Pick(country.MailDomains)));
    guest->SetDear(U(female ? country.MrsTitle : country.MrTitle) + QLatin1Char(' ') + last);
    const QString area = U(city.AreaCode);
    // Built as prefix, then the area code when there is one, then three digits and four digits.
    // For example, "+1 617 " followed by seven drawn digits.
    guest->SetPhone1(U(country.PhonePrefix) + QLatin1Char(' ') + (area.isEmpty() ? QString() : area + QLatin1Char(' ')) +
                     Digits(random, 3) + QLatin1Char(' ') + Digits(random, 4));
    if (random.Chance(0.35))
      guest->SetPhone2(U(country.PhonePrefix) + QStringLiteral(" 7") + Digits(random, 2) + QLatin1Char(' ') +
                       Digits(random, 3) + QLatin1Char(' ') + Digits(random, 4));
    if (random.Chance(0.6)) guest->SetIdentifier(QStringLiteral("P") + Digits(random, 8));
    // Guest types are drawn with weights summing to 100, and most guests are individuals.
    const TLookupEntry& guestType =
        Lookup(3, std::array{"Individual", "Corporate", "Travel Agent", "Group", "VIP", "Government",
                             "Crew"}[static_cast<size_t>(random.Weighted({62, 16, 8, 6, 4, 2, 2}))]);
    guest->SetGuestTypeID(guestType.ID);
    guest->SetGuestType(guestType.Name);
    // About 55% of guests keep a card on file. SaveStay's card payments reuse this card when it is
    // present.
    if (random.Chance(0.55)) {
      const TLookupEntry& card = PickLookup(random, 2);
      guest->SetCreditCardTypeID(card.ID);
      guest->SetCreditCardType(card.Name);
      guest->SetCreditCardNo(QStringLiteral("**** **** **** ") + Digits(random, 4));
      guest->SetExpireMonth(random.Between(1, 12));
      // Expiry years are counted from the options' Today, not from the clock.
      guest->SetExpireYear(FOptions.Today.year() + random.Between(0, 5));
      guest->SetNameOnCard((first + QLatin1Char(' ') + last).toUpper());
    }
    const int houseNumber = random.Between(1, 180);
    const QString street = U(random.Pick(country.Streets));
    guest->SetAddress(country.NumberFirst ? QString::number(houseNumber) + QLatin1Char(' ') + street
                                          : street + QLatin1Char(' ') + QString::number(houseNumber));
    guest->SetCity(U(city.Name));
    guest->SetState(U(city.State));
    guest->SetCountry(U(country.Name));
    guest->SetPostCode(U(city.PostCode));
    FGuests.push_back(std::move(guest));
  }
  return InBatches(QStringLiteral("Guests"), FOptions.Guests, [&](int i) {
    if (!FManager->SaveGuest(FGuests[static_cast<size_t>(i)].get()))
      return Fail(QStringLiteral("cannot store the guest ") + FGuests[static_cast<size_t>(i)]->Name());
    return true;
  });
}

// How full the hotel is on a day: busy in summer and at the turn of the year, quieter
// in winter, and ahead of today only what has been booked so far.
double Occupancy(const QDate& day, const QDate& today, double seasonFactor) {
  // The base occupancy is 0.72, shifted by 0.22 for each 0.4 of the season factor: summer (1.30)
  // gives 0.885, Christmas (1.40) gives 0.94, and winter (0.85) gives about 0.64.
  double occupancy = 0.72 + 0.22 * (seasonFactor - 1.0) / 0.4;
  if (day.dayOfWeek() == Qt::Friday || day.dayOfWeek() == Qt::Saturday) occupancy += 0.06;
  const qint64 ahead = today.daysTo(day);
  // Days ahead are scaled down. For example, 50 days ahead gives × 0.75, and 184 or more days
  // ahead reaches the floor of 0.08.
  if (ahead > 0) occupancy *= std::max(0.08, 1.0 - static_cast<double>(ahead) / 200.0);
  // A Christmas weekend (0.94 + 0.06 = 1.00) is capped at 0.95. The floor of 0.05 keeps the value
  // above zero, which PlanStays divides by.
  return std::clamp(occupancy, 0.05, 0.95);
}

// Days between booking and arrival: walk-ins on the day, most a week to three months
// ahead, a few half a year or more. A stay that is still at least minimum days away was
// booked at least that long before it, with the same shape beyond that point, so that
// the bookings ahead spread over the past months instead of all being made today.
int BookingLead(TDemoRandom& random, int minimum) {
  struct TBand {
    int Low, High, Weight;
  };
  // Each band is {low, high, weight}: same day 10, one day to a week 25, up to a month 30, up to
  // three months 25, and up to 240 days 10.
  static constexpr TBand kBands[] = {{0, 0, 10}, {1, 7, 25}, {8, 30, 30}, {31, 90, 25}, {91, 240, 10}};
  // The part of each band at or past the minimum, weighted by how much of it is left.
  double weights[std::size(kBands)];
  double total = 0;
  for (size_t b = 0; b < std::size(kBands); ++b) {
    // Only the part of a band at or after the minimum counts. For example, with a minimum of 20,
    // the first two bands drop out and the band from 8 to 30 keeps 11 of its 23 days, which is
    // about 14.3 of its 30.
    const int low = std::max(kBands[b].Low, minimum);
    weights[b] = low > kBands[b].High ? 0.0
                                      : kBands[b].Weight * static_cast<double>(kBands[b].High - low + 1) /
                                            (kBands[b].High - kBands[b].Low + 1);
    total += weights[b];
  }
  // A minimum beyond 240 days leaves no band, so the lead is drawn evenly over the following
  // month.
  if (total <= 0) return random.Between(minimum, minimum + 30);
  double draw = random.Unit() * total;
  for (size_t b = 0; b < std::size(kBands); ++b) {
    if (weights[b] <= 0) continue;
    // The last band with weight also takes any remainder left by floating-point rounding.
    if (draw < weights[b] || b + 1 == std::size(kBands))
      return random.Between(std::max(kBands[b].Low, minimum), kBands[b].High);
    draw -= weights[b];
  }
  return minimum;
}

int StayLength(TDemoRandom& random) {
  // The weights sum to 100: about half the stays are one or two nights, and 3% are eight to
  // fourteen nights.
  switch (random.Weighted({26, 27, 18, 10, 7, 4, 5, 3})) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 7;
    default: return random.Between(8, 14);
  }
}

void TDemoBuilder::PlanStays() {
  const int todayJD = static_cast<int>(FOptions.Today.toJulianDay());
  const int guestCount = static_cast<int>(FGuests.size());
  // Each room is planned on its own, walking forward from FFirstDay. The outcome depends on the
  // room order because all the draws share FRandom.
  for (size_t roomIndex = 0; roomIndex < FRooms.size(); ++roomIndex) {
    const TRoomMade& room = FRooms[roomIndex];
    const TRoomTypeSpec& type = kRoomTypes[static_cast<size_t>(room.Type)];
    // One stay after another in each room: whatever the status, no two stays of a room
    // share a night, so no night is ever booked twice.
    QDate day = FFirstDay;
    while (true) {
      const int length = StayLength(FRandom);
      const double occupancy = Occupancy(day, FOptions.Today, SeasonFactor(day));
      // The gap is drawn with a mean of length × (1 − occupancy) / occupancy, so on average nights
      // booked / (nights + gap) equals the occupancy. For example, 3 nights at 0.75 gives a mean
      // gap of 1 day.
      const double meanGap = length * (1.0 - occupancy) / occupancy;
      // Since 1 − Unit() lies in (0, 1], the log is finite and the gap is zero or more. The cast
      // to int rounds it down.
      const int gap = static_cast<int>(-std::log(1.0 - FRandom.Unit()) * meanGap);
      const QDate checkIn = day.addDays(gap);
      const QDate checkOut = checkIn.addDays(length);
      // No stay ends after FLastDay. The first stay that would do so ends the room's plan.
      if (checkOut > FLastDay) break;
      // The next stay may arrive on this check-out day, back to back, but it never overlaps this
      // one.
      day = checkOut;

      TStay stay;
      stay.Room = static_cast<int>(roomIndex);
      // Regular guests come back: the first guests of the book are drawn more often.
      stay.Guest = std::min(guestCount - 1, static_cast<int>(guestCount * std::pow(FRandom.Unit(), 1.6)));
      stay.CheckIn = static_cast<int>(checkIn.toJulianDay());
      stay.Nights = length;
      // The long-stay rate (index 4) has weight 30 for stays of seven nights or more and weight 0
      // otherwise, so shorter stays never get it.
      stay.Rate = FRandom.Weighted({kRates[0].Weight, kRates[1].Weight, kRates[2].Weight, kRates[3].Weight,
                                    length >= 7 ? 30 : 0});
      stay.Adults = FRandom.Between(1, type.Adults);
      stay.Children = type.Children > 0 && FRandom.Chance(0.2) ? FRandom.Between(1, type.Children) : 0;
      stay.Infants = type.Infants > 0 && FRandom.Chance(0.05) ? 1 : 0;
      // SaveStay draws everything else from a generator seeded with this value, so storing stays
      // in booked order does not change what each stay gets.
      stay.Seed = FRandom.Next();

      // Status by where the stay lies against today.
      const int checkOutJD = stay.CheckIn + length;
      // A stay that checked out before today is in the past. Most are checked out, 8% are
      // cancelled and 4% are no-shows.
      if (checkOutJD < todayJD) {
        stay.Status = std::array{rsCheckOut, rsCancel, rsNoShow}[static_cast<size_t>(FRandom.Weighted({88, 8, 4}))];
      } else if (stay.CheckIn < todayJD) {  // in the house, some leaving today
        stay.Status = checkOutJD == todayJD && FRandom.Chance(0.5) ? rsCheckOut : rsCheckIn;
      } else if (stay.CheckIn == todayJD) {  // arriving today
        stay.Status = std::array{rsCheckIn, rsConfirmed, rsNew, rsCancel}[static_cast<size_t>(
            FRandom.Weighted({45, 35, 12, 8}))];
      } else {
        stay.Status = std::array{rsConfirmed, rsNew, rsModify, rsCancel}[static_cast<size_t>(
            FRandom.Weighted({48, 24, 16, 12}))];
      }

      // Booked some time before arrival; a stay ahead of today was booked by today.
      const int lead = BookingLead(FRandom, std::max(0, stay.CheckIn - todayJD));
      // Same-day bookings fall between 13:00 and 22:00. All other bookings fall between 07:00 and
      // 23:00.
      const int seconds = lead == 0 ? FRandom.Between(13 * 3600, 22 * 3600) : FRandom.Between(7 * 3600, 23 * 3600);
      stay.Build = static_cast<qint64>(stay.CheckIn - lead) * kDay + seconds;
      FStays.push_back(stay);
    }
  }
  // Stored in the order they were booked, so codes and running numbers follow time.
  std::stable_sort(FStays.begin(), FStays.end(),
                   [](const TStay& a, const TStay& b) { return a.Build < b.Build; });
  // Nothing is booked or paid later than now: today's bookings are pressed into the
  // part of the day that has passed, keeping their order.
  for (TStay& stay : FStays) stay.Build = NotAfterNow(stay.Build);
}

qint64 TDemoBuilder::NotAfterNow(qint64 stamp) const {
  // dayStart is FNow rounded down to midnight. Stamps before it are kept as they are.
  const qint64 dayStart = FNow / kDay * kDay;
  if (stamp < dayStart) return stamp;
  // Today's stamps are scaled into the part of the day that has passed. For example, with FNow at
  // 12:00, a stamp at 18:00 (64800 s) becomes 64800 × 43200 / 86400 = 32400 s, which is 09:00.
  return dayStart + (stamp - dayStart) * (FNow - dayStart) / kDay;
}

// The day comes from the quotient by kDay and the time from the remainder. For example, a
// remainder of 45296 s gives 12:34:56.
QString DateTimeText(qint64 stamp) {
  const QDate day = QDate::fromJulianDay(stamp / kDay);
  const int s = static_cast<int>(stamp % kDay);
  return DateToStr(day) + QStringLiteral(" %1:%2:%3")
                              .arg(s / 3600, 2, 10, QLatin1Char('0'))
                              .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
}

bool TDemoBuilder::SaveStay(const TStay& stay) {
  // A generator of the stay's own, seeded from the plan, so the stay's details are the same
  // whatever order the stays are stored in.
  TDemoRandom random(stay.Seed);
  const TRoomMade& room = FRooms[static_cast<size_t>(stay.Room)];
  const TGuest& guest = *FGuests[static_cast<size_t>(stay.Guest)];
  const QDate checkIn = QDate::fromJulianDay(stay.CheckIn);
  const QDate buildDay = QDate::fromJulianDay(stay.Build / kDay);

  // Started as the editor starts one, on the day it was booked.
  TReservation r;
  const int buildSecond = static_cast<int>(stay.Build % kDay);
  // The time of day on the booking day is rebuilt from the second of the day that the stamp holds.
  if (!StartReservation(FManager, &r, QDateTime(buildDay, QTime(0, 0).addSecs(buildSecond))))
    return Fail(QStringLiteral("cannot take a reservation number"));
  r.SetStatus(stay.Status);
  r.SetBuildTime(DateTimeText(stay.Build));
  // Only stays booked on their arrival day can be walk-ins, and 70% of those are. Walk-ins never
  // get a guarantee.
  const bool walkIn = stay.Build / kDay == stay.CheckIn && random.Chance(0.7);
  const TLookupEntry& source =
      walkIn ? Lookup(6, "Walk-in")
             : Lookup(6, std::array{"Telephone", "E-mail", "Hotel Website", "Booking Agency", "Travel Agent",
                                    "Corporate Office"}[static_cast<size_t>(random.Weighted({15, 12, 30, 28, 8, 7}))]);
  r.SetSourceID(source.ID);
  r.SetSource(source.Name);
  if (!walkIn && random.Chance(0.85)) {
    const TLookupEntry& guarantee = PickLookup(random, 7);
    r.SetGuaranteeID(guarantee.ID);
    r.SetGuarantee(guarantee.Name);
  }
  r.SetGuestID(guest.ID());
  r.SetGuestName(guest.Name());
  r.SetGuestEmail(guest.Email());
  r.SetGuestPhone(guest.Phone1());
  if (random.Chance(0.15)) r.SetSpecialRequest(U(kRequests[static_cast<size_t>(random.Between(0, static_cast<int>(kRequests.size()) - 1))]));
  r.SetAddress(guest.Address());
  r.SetCity(guest.City());
  r.SetState(guest.State());
  r.SetCountry(guest.Country());
  r.SetPostCode(guest.PostCode());

  std::vector<double> rates;
  // Each night takes the price that the rate plan holds for that night, so a stay's nights match
  // the stored plan.
  for (int i = 0; i < stay.Nights; ++i) rates.push_back(PlanRate(room.Type, stay.Rate, checkIn.addDays(i)));
  TRoomOccupationList nights;
  PlaceStay(&r, checkIn, stay.Adults, stay.Children, stay.Infants, room.ID, room.Name,
            FTypes[static_cast<size_t>(room.Type)].ID, rates, &nights);

  // Services of the nights that have been spent.
  TReservationServiceList services;
  const int todayJD = static_cast<int>(FOptions.Today.toJulianDay());
  // Checked-out stays spent all their nights. In-house stays spent the nights from arrival to
  // today, clamped between 1 and the stay's length. Other stays get no services. For example, an
  // arrival 3 days ago on a 5-night stay gives 3.
  const int spent = stay.Status == rsCheckOut ? stay.Nights
                    : stay.Status == rsCheckIn ? std::max(1, std::min(stay.Nights, todayJD - stay.CheckIn))
                                               : 0;
  if (spent > 0) {
    // From 0 to 4 service lines, with 20% of the stays having none.
    const int lines = random.Weighted({20, 35, 25, 12, 8});
    std::vector<int> weights;
    for (const TServiceSpec& s : kServices) weights.push_back(s.Weight);
    for (int l = 0; l < lines; ++l) {
      // A weighted draw over the service weights, which sum to 107, so the breakfast buffet is
      // drawn 30 times in 107. The same service may appear on several lines.
      int draw = random.Between(0, std::accumulate(weights.begin(), weights.end(), 0) - 1);
      size_t si = 0;
      while (draw >= weights[si]) draw -= weights[si++];
      const TService& service = *FServices[si];
      auto line = std::make_unique<TReservationService>();
      const int night = random.Between(0, spent - 1);
      // The line falls on one of the spent nights between 07:00 and 23:00. NotAfterNow keeps a
      // line dated today from lying later than now.
      line->SetServiceTime(DateTimeText(NotAfterNow((static_cast<qint64>(stay.CheckIn) + night) * kDay +
                                                    random.Between(7 * 3600, 23 * 3600))));
      line->SetServiceID(service.ID());
      line->SetServiceName(service.Name());
      line->SetServiceCode(service.Code());
      line->SetServiceTypeID(service.ServiceTypeID());
      line->SetServiceType(service.ServiceType());
      line->SetRate(service.Rate());
      // A per-night service counts every spent night, and the breakfast buffet (index 0) also
      // counts every adult: 2 adults over 3 nights gives 6. Other services get 1 (70%), 2 (20%) or
      // 3 (10%); the weight of 0 means a quantity of 0 is never drawn.
      line->SetQuantity(kServices[si].PerNight ? spent * (si == 0 ? stay.Adults : 1) : random.Weighted({0, 70, 20, 10}));
      line->CalculateSubtotal();
      services.Add(std::move(line));
    }
  }

  // Mostly the standard tax; a few exempt bookings (embassies, crews) take none.
  const int taxChoice = random.Weighted({80, 6, 10, 4});
  // An exempt draw keeps the tax flag half the time, with the exempt ratio of 0. Otherwise the
  // booking has no tax at all.
  const bool hasTax = taxChoice != 3 || random.Chance(0.5);
  const double ratio = hasTax ? FTaxes[static_cast<size_t>(taxChoice)].TaxRatio() : 0.0;
  r.SetTaxRatio(ratio);
  TReservationPaymentList payments;
  // The totals are first worked out with no discount and no payments, only to size the discount
  // from the room total.
  const TReservationTotals before = RecalculateTotals(nights, services, payments, 0, hasTax, ratio);
  // One booking in ten gets 5, 10 or 15% off its room total, rounded to whole units. For example,
  // 10% of 437 is 43.7, which becomes 44.
  if (random.Chance(0.1)) r.SetDiscount(PriceOf(before.RoomTotal * std::array{0.05, 0.10, 0.15}[static_cast<size_t>(random.Between(0, 2))]));
  const TReservationTotals due = RecalculateTotals(nights, services, payments, r.Discount(), hasTax, ratio);

  // Payments: a deposit when booked for some, the rest on departure.
  const auto pay = [&](double amount, qint64 when) {
    // Zero or negative amounts make no payment line, for example a total left at zero.
    if (amount <= 0) return;
    auto line = std::make_unique<TReservationPayment>();
    // The pay type weights sum to 100, with card payments (index 2) at 60.
    const int kind = random.Weighted({18, 4, 60, 8, 7, 3});
    const TLookupEntry& payType =
        Lookup(5, std::array{"Cash", "Cheque", "Credit Card", "PayPal", "Bank Transfer", "Voucher"}[static_cast<size_t>(kind)]);
    line->SetPayTypeID(payType.ID);
    line->SetPayType(payType.Name);
    if (kind == 2) {
      // A guest with a card on file pays with that card. Otherwise a random card type and a masked
      // number are made up.
      const bool ownCard = !guest.CreditCardTypeID().isEmpty();
      const TLookupEntry card = ownCard ? TLookupEntry{guest.CreditCardTypeID(), guest.CreditCardType()}
                                        : PickLookup(random, 2);
      line->SetCreditCardTypeID(card.ID);
      line->SetCreditCardType(card.Name);
      line->SetCreditCardNo(ownCard ? guest.CreditCardNo() : QStringLiteral("**** **** **** ") + Digits(random, 4));
      line->SetExpireMonth(ownCard ? guest.ExpireMonth() : random.Between(1, 12));
      line->SetExpireYear(ownCard ? guest.ExpireYear() : buildDay.year() + random.Between(1, 4));
      line->SetNameOnCard(ownCard ? guest.NameOnCard() : guest.Name().toUpper());
      line->SetRefNo(QStringLiteral("AUTH ") + Digits(random, 6));
    } else if (kind == 1) {
      line->SetRefNo(QStringLiteral("CHQ ") + Digits(random, 6));
    } else if (kind == 3) {
      line->SetRefNo(QStringLiteral("PP-") + Digits(random, 10));
    } else if (kind == 4) {
      line->SetRefNo(QStringLiteral("TRF ") + Digits(random, 8));
    } else if (kind == 5) {
      line->SetRefNo(QStringLiteral("VCH-") + Digits(random, 5));
    }
    line->SetTotal(RoundMoney(amount));
    // Payment times also pass through NotAfterNow, so nothing is paid later than now.
    line->SetPayTime(DateTimeText(NotAfterNow(when)));
    payments.Add(std::move(line));
  };
  const bool deposit = random.Chance(0.3);
  // The deposit is 30% of the total due, rounded to whole units.
  const double depositAmount = PriceOf(due.Total * 0.3);
  const qint64 departure = static_cast<qint64>(stay.CheckIn + stay.Nights) * kDay + random.Between(7 * 3600, 12 * 3600);
  switch (stay.Status) {
    case rsCheckOut:
      if (deposit) pay(depositAmount, stay.Build + random.Between(60, 3600));
      // The final payment is the total minus the rounded deposit, so the two add up to the total.
      // For example, on 412.40 the deposit is 124 and the rest is 288.40.
      pay(due.Total - (deposit ? RoundMoney(depositAmount) : 0.0), departure);
      break;
    case rsCheckIn:
    case rsConfirmed:
    case rsModify:
      // Guests in the house always paid a deposit. Confirmed or modified bookings pay one only
      // when the deposit was drawn. New bookings fall to default and pay nothing.
      if (deposit || stay.Status == rsCheckIn) pay(depositAmount, stay.Build + random.Between(60, 3600));
      break;
    case rsNoShow:  // the first night is charged
      // The first night's rate is paid at 10:00 on the day after arrival.
      pay(nights.Count() > 0 ? nights[0]->Rate() : 0.0, static_cast<qint64>(stay.CheckIn + 1) * kDay + 10 * 3600);
      break;
    case rsCancel:
      // Half of the cancelled bookings that drew a deposit keep a paid deposit.
      if (deposit && random.Chance(0.5)) pay(depositAmount, stay.Build + random.Between(60, 3600));
      break;
    default:
      break;
  }
  // The totals are set after every line and payment is in place, so they include the discount and
  // the payments.
  SetStayTotals(&r, nights, services, payments, hasTax);
  if (!FManager->SaveReservation(&r, &nights, &payments, &services))
    return Fail(QStringLiteral("cannot store the reservation ") + r.Code());
  return true;
}

bool TDemoBuilder::SaveStays() {
  // Large batches: the rows of a reservation land on pages all over the tables' indexes
  // (their keys are random), and a page changed by many saves is written once per batch.
  return InBatches(
      QStringLiteral("Reservations"), static_cast<int>(FStays.size()),
      [&](int i) { return SaveStay(FStays[static_cast<size_t>(i)]); }, 5000);
}

bool TDemoBuilder::MakeMasterData() {
  // One change: a run stopped part-way leaves no services or tax ratios without the
  // rooms that would make the next run refuse the database.
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    // The order is required: services need the type 8 lookups, room types need bed types and rate
    // types, and rooms need FTypes.
    if (!(MakeLookups() && MakeTaxes() && MakeServices() && MakeRoomTypesAndRates() && MakeRooms())) return false;
    transaction.Commit();
    return true;
  } catch (const EDatabaseError& e) {
    return Fail(QStringLiteral("the hotel's rooms, rates and services: ") + QString::fromUtf8(e.what()));
  }
}

bool TDemoBuilder::Run(QString* error) {
  // Fewer than one year is raised to one.
  const int years = std::max(1, FOptions.Years);
  // The hotel as it stands now; a day other than today is shown as at its end.
  const QDateTime now = QDateTime::currentDateTime();
  // When building for today, the time of day is the current clock time. For any other day it is
  // 86399, the last second, so that whole day counts as past.
  const int nowSeconds = FOptions.Today == now.date() ? now.time().msecsSinceStartOfDay() / 1000 : static_cast<int>(kDay) - 1;
  FNow = FOptions.Today.toJulianDay() * kDay + nowSeconds;
  // Stays run from `years` before FLastDay up to six months after today. For example, 3 years runs
  // from two and a half years back to half a year ahead.
  FLastDay = FOptions.Today.addMonths(6);
  FFirstDay = FLastDay.addYears(-years);
  // Prices continue a while after the last stay, as a hotel prices ahead.
  FPlanEnd = FLastDay.addDays(60);
  // The check happens after the dates are computed but before anything is written.
  if (FOptions.Rooms < 1 || FOptions.Guests < 1 || !FOptions.Today.isValid()) {
    *error = QStringLiteral("the demo hotel needs at least one room and one guest");
    return false;
  }

  // Saves go in batches inside one change. Durability is relaxed while the hotel is
  // built (an interrupted build is rolled back from its journal all the same), and the pages
  // of the growing tables are kept in memory (up to 1 GiB, taken only as the file
  // grows: about 350 MB for 400 rooms over three years): the indexes on random
  // identifiers are touched all over, and a smaller cache would read them back from the
  // file for every reservation, making each one slower the bigger the hotel.
  TConnection& connection = FDataModule->MainConnection;
  try {
    // A failure here is ignored: the build only runs slower.
    connection.ExecScript(QStringLiteral("PRAGMA synchronous = OFF; PRAGMA cache_size = -1048576"));
  } catch (const EDatabaseError&) {
    // Slower, not wrong.
  }
  // The whole hotel is one change: a run stopped part-way (killed, a full disk) leaves
  // the database as it was before the run, never a hotel with half its reservations
  // that every check would take for a whole one. The batches inside are savepoints.
  bool ok = false;
  try {
    TTransaction whole(&connection);
    // Planning needs FRooms and FGuests, so it runs only after both steps have succeeded. The
    // comma operator runs PlanStays and then yields the result of SaveStays.
    ok = MakeMasterData() && MakeGuests() && (PlanStays(), SaveStays());
    // Without a commit, nothing from this run is kept as committed.
    if (ok) whole.Commit();
  } catch (const EDatabaseError& e) {
    ok = Fail(QStringLiteral("the demo hotel could not be stored: ") + QString::fromUtf8(e.what()));
  }
  try {
    // Puts back full synchronous writes and a cache of about 2 MB (-2000 means kibibytes), whether
    // or not the build succeeded.
    connection.ExecScript(QStringLiteral("PRAGMA synchronous = FULL; PRAGMA cache_size = -2000"));
  } catch (const EDatabaseError&) {
    // Logged. The hotel is stored (or not) either way; only this connection may keep
    // the faster settings until it is closed, and every new one starts safe.
  }
  // The error is the message recorded by Fail. It is written only when the build failed.
  if (!ok) *error = FError;
  return ok;
}

// Returns the first field of the first row, or -1 when the query cannot be opened or the database
// raises an error.
int CountRows(TFrameManager* manager, const QString& statement) {
  try {
    if (!manager->OpenQuery(statement)) return -1;
    manager->MainQuery()->First();
    return manager->MainQuery()->Fields(0).AsInteger();
  } catch (const EDatabaseError&) {
    return -1;
  }
}

}  // namespace

bool BuildDemoHotel(TFrameManager* manager, TMainDataModule* dataModule, const TDemoHotelOptions& options,
                    QString* error) {
  // A fresh builder for each run, so its lookups, rooms, guests and stays start empty.
  TDemoBuilder builder(manager, dataModule, options);
  return builder.Run(error);
}

// Returns an empty text when all seven tables hold no undeleted rows. Otherwise it lists what is
// held, such as "12 rooms, 3 services", or a single message when a count fails. Lookup entries are
// not checked, since MakeLookups reuses them.
QString DemoHotelConflict(TFrameManager* manager) {
  QStringList held;
  const struct {
    const char* Table;
    const char* Noun;
  } tables[] = {{"Reservation", "reservations"}, {"Room", "rooms"},     {"RoomType", "room types"},
                {"RoomRate", "room rates"},      {"Guest", "guests"},   {"Service", "services"},
                {"TaxRatio", "tax ratios"}};
  for (const auto& t : tables) {
    // Only rows with IsDelete = 0 are counted, so rows marked as deleted are ignored.
    const int rows = CountRows(manager, QStringLiteral("Select Count(*) From %1 Where IsDelete = 0 ").arg(QLatin1String(t.Table)));
    if (rows < 0) return QStringLiteral("the database cannot be read");
    if (rows > 0) held << QStringLiteral("%1 %2").arg(rows).arg(QLatin1String(t.Noun));
  }
  return held.join(QStringLiteral(", "));
}

// Counts every row of each table, including those marked deleted. A table that cannot be counted
// gets -1.
QList<TDemoTableCount> DemoHotelTableCounts(TFrameManager* manager) {
  QList<TDemoTableCount> counts;
  for (const char* table : {"Lookup", "TaxRatio", "Service", "RoomType", "RoomRate", "RatePlan", "Room", "Guest",
                            "Reservation", "RoomOccupation", "ReservationService", "ReservationPayment"}) {
    counts.append({QLatin1String(table), CountRows(manager, QStringLiteral("Select Count(*) From ") + QLatin1String(table))});
  }
  return counts;
}
